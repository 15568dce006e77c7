/*
 * Tests that SponsorLogo::fromText takes lines one, two, five and six of its text as the hint, the
 * target, the news page and the board section. It accepts LF, CRLF or a mix of both, cuts a long
 * line without moving the lines after it, leaves missing lines empty, and decodes bytes by the
 * Windows code page.
 */
#include "core/sponsor_logo.h"

#include <gtest/gtest.h>

namespace {

using zaf::SponsorLogo;

TEST(SponsorLogoText, LinesOneTwoFiveAndSixWhateverTheLineEnds)
{
    // The third text mixes line ends and has no final newline. In every text the seventh line is
    // ignored.
    for (const char* text : {"Shop\nhttps://shop.example\nx\ny\nnews.htm\nReef Talk\nignored\n",
                             "Shop\r\nhttps://shop.example\r\nx\r\ny\r\nnews.htm\r\nReef Talk\r\nignored",
                             "Shop\nhttps://shop.example\r\nx\ny\r\nnews.htm\nReef Talk"}) {
        const SponsorLogo logo = SponsorLogo::fromText(QByteArray(text));
        EXPECT_EQ(logo.hint, QStringLiteral("Shop")) << text;
        EXPECT_EQ(logo.target, QStringLiteral("https://shop.example")) << text;
        EXPECT_EQ(logo.newsPage, QStringLiteral("news.htm")) << text;
        EXPECT_EQ(logo.boardSection, QStringLiteral("Reef Talk")) << text;
    }
}

TEST(SponsorLogoText, MissingLinesAreEmptyAndLongLinesCutWithoutShiftingTheNext)
{
    const QByteArray longHint(300, 'h');
    // 300 'h' bytes are cut to 80, and the target is still read from the second line, so the cut
    // does not shift the later lines. The news page and board section are empty because their
    // lines are missing.
    const SponsorLogo logo = SponsorLogo::fromText(longHint + "\r\ntarget\n");
    EXPECT_EQ(logo.hint, QString(80, QLatin1Char('h')));
    EXPECT_EQ(logo.target, QStringLiteral("target"));
    EXPECT_TRUE(logo.newsPage.isEmpty());
    EXPECT_TRUE(logo.boardSection.isEmpty());
    // An empty input yields empty fields, not a failure.
    EXPECT_TRUE(SponsorLogo::fromText(QByteArray()).hint.isEmpty());
}

TEST(SponsorLogoText, WindowsCodePage)
{
    // The expected string shows that the two bytes above 0x7F are read through the Windows code
    // page.
    EXPECT_EQ(SponsorLogo::fromText(QByteArray("Plong\xe9" "e \x80" "5\n")).hint, QStringLiteral("Plongée €5"));
}

} // namespace
