// The sponsor logo text files beside the program. Properties: every line the window uses is
// one line of at most 80 characters; written out again as a logo file (Windows-1252, "\r\n")
// the lines read back the same; what follows the sixth line changes nothing.

#include "core/cp1252.h"
#include "core/sponsor_logo.h"
#include "fuzz_check.h"

#include <QStringList>

namespace {

QByteArray logoFile(const zaf::SponsorLogo& logo)
{
    const QStringList lines{logo.hint, logo.target, QString(), QString(), logo.newsPage, logo.boardSection};
    return zaf::toCp1252(lines.join(QStringLiteral("\r\n"))) + "\r\n";
}

bool sameLines(const zaf::SponsorLogo& a, const zaf::SponsorLogo& b)
{
    return a.hint == b.hint && a.target == b.target && a.newsPage == b.newsPage && a.boardSection == b.boardSection;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const zaf::SponsorLogo logo = zaf::SponsorLogo::fromText(bytes);
    for (const QString* line : {&logo.hint, &logo.target, &logo.newsPage, &logo.boardSection}) {
        FUZZ_CHECK(line->size() <= zaf::SponsorLogo::LineLength, *line);
        FUZZ_CHECK(!line->contains(QLatin1Char('\n')) && !line->contains(QLatin1Char('\r')), *line);
    }
    FUZZ_CHECK(logo.imageFile.isEmpty(), logo.imageFile);
    FUZZ_CHECK(sameLines(zaf::SponsorLogo::fromText(logoFile(logo)), logo), QString::fromLatin1(bytes.left(200).toHex()));
    FUZZ_CHECK(sameLines(zaf::SponsorLogo::fromText(logoFile(logo) + bytes), logo), "lines after the sixth");
    return 0;
}
