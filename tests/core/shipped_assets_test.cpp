/*
 * Tests that installShippedAssets copies the help table, the web templates and the background
 * pictures from a list of installed data folders into the program's own folders. The fixture
 * builds two read-only folders whose files overlap, with different contents in each, so a file's
 * content shows which folder it came from. One test checks the first start, one a later start on
 * top of the first, and one a list with no usable folder. Each test runs against its own program
 * directory from ProcessState.
 */
#include "core/shipped_assets.h"

#include "support/process_state.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zaf::test {
namespace {

/// Two installed data folders, searched in order: an own build's and the system's. Their
/// files are read-only, as an installed package leaves them.
class ShippedAssetsTest : public ::testing::Test {
protected:
    // The help table and the dive page exist in both folders, the index page and 2.jpg only in the
    // second, and 1.jpg only in the first. The expected counts follow from this: two templates and
    // two backgrounds on a first start.
    void SetUp() override
    {
        ASSERT_TRUE(state.isValid());
        ASSERT_TRUE(installed.isValid());
        put(first(), "help/ZAFHelp.DB", "first help");
        put(first(), "web_templates/ZAF DiveLog webscript.html", "first dive page");
        put(first(), "backgrounds/1.jpg", "first picture");
        put(second(), "help/ZAFHelp.DB", "second help");
        put(second(), "web_templates/ZAF DiveLog webscript.html", "second dive page");
        put(second(), "web_templates/ZAF Divers webscript.html", "second index page");
        put(second(), "backgrounds/2.jpg", "second picture");
    }

    QString first() const { return installed.filePath(QStringLiteral("first")); }
    QString second() const { return installed.filePath(QStringLiteral("second")); }
    QStringList roots() const { return {first(), second()}; }

    // Parent folders are created first because the names hold subfolders. The file is made
    // read-only after writing, as a package install leaves it, so the writable checks prove that
    // the copies get their own permissions.
    static void put(const QString& root, const char* name, const QByteArray& text)
    {
        const QString path = root + QLatin1Char('/') + QLatin1String(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    }

    // A file that cannot be opened reads as "<missing>", so a content check fails with a readable
    // value.
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Declared before installed, so it is constructed first and destroyed last.
    const ProcessState state; // a program directory of its own, put back afterwards
    QTemporaryDir installed;
};

TEST_F(ShippedAssetsTest, FirstStartTakesEachFileFromTheFirstFolderHoldingIt)
{
    const ShippedAssets result = installShippedAssets(roots());

    EXPECT_TRUE(result.help);
    // Two templates: the dive page from the first folder and the index page, which only the second
    // folder holds.
    EXPECT_EQ(result.templatesCopied, 2);
    EXPECT_EQ(result.backgroundsCopied, 2);
    const QString help = helpDirectory() + QStringLiteral("ZAFHelp.DB");
    // The help table exists in both folders; its content shows that the first folder in the list
    // wins.
    EXPECT_EQ(read(help), "first help");
    EXPECT_EQ(read(templatesDirectory() + QStringLiteral("ZAF DiveLog webscript.html")), "first dive page");
    EXPECT_EQ(read(templatesDirectory() + QStringLiteral("ZAF Divers webscript.html")), "second index page");
    EXPECT_EQ(read(backgroundsDirectory() + QStringLiteral("1.jpg")), "first picture");
    EXPECT_EQ(read(backgroundsDirectory() + QStringLiteral("2.jpg")), "second picture");
    // The copies are the program's own: the table engine writes beside the help table, and
    // updates replace templates.
    EXPECT_TRUE(QFileInfo(help).isWritable());
    EXPECT_TRUE(QFileInfo(templatesDirectory() + QStringLiteral("ZAF Divers webscript.html")).isWritable());
}

TEST_F(ShippedAssetsTest, LaterStartsRestoreMissingHelpAndTemplatesButKeepTheDiversChanges)
{
    // A first install fills the program folders, so the changes below act on copies the program
    // already owns.
    installShippedAssets(roots());
    const QString help = helpDirectory() + QStringLiteral("ZAFHelp.DB");
    const QString divePage = templatesDirectory() + QStringLiteral("ZAF DiveLog webscript.html");
    const QString indexPage = templatesDirectory() + QStringLiteral("ZAF Divers webscript.html");
    const QString own = templatesDirectory() + QStringLiteral("custom/ZAF Divers webscript.html");
    // An update brought a newer help table and dive page; the diver removed the index page by
    // mistake, made an own index page and emptied background slot 1.
    for (const QString& path : {help, divePage}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("updated");
    }
    ASSERT_TRUE(QFile::remove(indexPage));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(own).path()));
    QFile ownFile(own);
    ASSERT_TRUE(ownFile.open(QIODevice::WriteOnly));
    ownFile.write("mine");
    ownFile.close();
    ASSERT_TRUE(QFile::remove(backgroundsDirectory() + QStringLiteral("1.jpg")));

    // Only the missing index page is copied again, giving templatesCopied 1. The removed 1.jpg is
    // not restored, giving backgroundsCopied 0. help is still true although the help table was
    // kept rather than copied.
    const ShippedAssets result = installShippedAssets(roots());

    EXPECT_TRUE(result.help);
    EXPECT_EQ(result.templatesCopied, 1);
    EXPECT_EQ(result.backgroundsCopied, 0);
    // Files that already exist are kept, even where the shipped copy differs.
    EXPECT_EQ(read(help), "updated");
    EXPECT_EQ(read(divePage), "updated");
    EXPECT_EQ(read(indexPage), "second index page");
    // A file in a subfolder of the templates folder that no shipped folder holds is left alone.
    EXPECT_EQ(read(own), "mine");
    EXPECT_FALSE(QFileInfo::exists(backgroundsDirectory() + QStringLiteral("1.jpg")));
}

TEST_F(ShippedAssetsTest, NoFolderHoldingAHelpTableIsReported)
{
    const QString nowhere = installed.filePath(QStringLiteral("nowhere"));
    // The only folder in the list does not exist, so no help table is found and nothing is copied.
    const ShippedAssets result = installShippedAssets({nowhere});
    EXPECT_FALSE(result.help);
    EXPECT_EQ(result.templatesCopied, 0);
    EXPECT_FALSE(QFileInfo::exists(helpDirectory() + QStringLiteral("ZAFHelp.DB")));
}

} // namespace
} // namespace zaf::test
