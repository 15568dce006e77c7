/*
 * Tests the picture rules. These cover how `fitPicture` scales a picture into a display area, and
 * how the Pictures and Divers table rules delete picture files, react to blank titles and handle a
 * missing diver picture. `PictureRulesTest` writes real files below `picturesDirectory()` from
 * names in the stored backslash form, and adds Pictures records owned by Jo. The fixture's `ui`
 * answers questions from a queue and records them. `view` records the pages, pictures and picture
 * actions shown.
 */
#include "core/program_dir.h"
#include "store/rules/picture_fit.h"
#include "store_rules_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zaf::test {
namespace {

TEST(PictureFit, ScalesDownNeverUpAndFramesTinyPicturesWithTheArea)
{
    // The factor is the smaller of area over picture on each side, capped at 1. For 800x800 in
    // 200x100 that is min(0.25, 0.125) = 0.125, giving 100x100. Otherwise the frame is the drawn
    // size plus 2 each way.
    const struct {
        QSize area, picture;
        double factor;
        QSize drawn, frame;
    } cases[] = {
        {{200, 100}, {100, 50}, 1.0, {100, 50}, {102, 52}},    // fits: kept as it is
        {{200, 100}, {400, 100}, 0.5, {200, 50}, {202, 52}},   // too wide
        {{200, 100}, {100, 400}, 0.25, {25, 100}, {27, 102}},  // too tall
        {{200, 100}, {800, 800}, 0.125, {100, 100}, {102, 102}}, // both: the tighter one wins
        {{200, 100}, {2, 50}, 1.0, {2, 50}, {200, 100}},       // framed under 5 pixels wide
        {{200, 100}, {0, 0}, 1.0, {0, 0}, {200, 100}},         // no picture at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.width() << "x" << c.picture.height());
        const store::PictureFit fit = store::fitPicture(c.area, c.picture);
        EXPECT_DOUBLE_EQ(fit.factor, c.factor);
        EXPECT_EQ(fit.picture, c.drawn);
        EXPECT_EQ(fit.frame, c.frame);
    }
}

class PictureRulesTest : public StoreRulesTest {
protected:
    /// Writes a file below the pictures directory (backslash name as records store it).
    QString writePicture(const QString& storedName)
    {
        // Stored names use backslashes; turning them into slashes gives a path QDir and QFile
        // accept.
        QString path = picturesDirectory() + storedName;
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The file only has to exist; nothing reads its content as an image.
        file.write("jpeg");
        return path;
    }
    void addPicture(const QString& storedName)
    {
        addRecord(data.Pictures_Table, {{QStringLiteral("FileName"), storedName},
                                        {QStringLiteral("OwnerName"), QStringLiteral("Jo")},
                                        {QStringLiteral("OwnerEmail"), QStringLiteral("jo@example.org")},
                                        {QStringLiteral("Title"), QStringLiteral("Reef")}});
    }
};

TEST_F(PictureRulesTest, DeletingAPictureRecordDeletesItsFileOrFindsItGone)
{
    const QString path = writePicture(QStringLiteral("Jo\\Jo_jo@example.org\\1.jpg"));
    addPicture(QStringLiteral("Jo\\Jo_jo@example.org\\1.jpg"));
    // This record's file was never written, and deleting the record must still succeed.
    addPicture(QStringLiteral("Jo\\Jo_jo@example.org\\2.jpg")); // its file is already gone
    ASSERT_TRUE(data.Pictures_Table.findKey({QStringLiteral("Jo\\Jo_jo@example.org\\1.jpg")}));
    data.Pictures_Table.deleteRecord();
    EXPECT_FALSE(QFileInfo::exists(path));
    ASSERT_TRUE(data.Pictures_Table.findKey({QStringLiteral("Jo\\Jo_jo@example.org\\2.jpg")}));
    data.Pictures_Table.deleteRecord();
    EXPECT_EQ(data.Pictures_Table.recordCount(), 0);
}

TEST_F(PictureRulesTest, AFileNameOutsideThePicturesDirectoryDeletesNothing)
{
    // A record copied from elsewhere may name any path; only files below pictures go.
    const QString table = dataDirectory() + QStringLiteral("DiveLog.DB");
    ASSERT_TRUE(QFileInfo::exists(table));
    // The name climbs out of the pictures directory into the data directory, and deleting the
    // record must leave DiveLog.DB in place.
    addPicture(QStringLiteral("..\\data\\DiveLog.DB"));
    data.Pictures_Table.deleteRecord();
    EXPECT_TRUE(QFileInfo::exists(table));
    EXPECT_EQ(data.Pictures_Table.recordCount(), 0);
}

TEST_F(PictureRulesTest, ABlankTitleTakesTheDiverToThePicturesPage)
{
    addPicture(QStringLiteral("a.jpg"));
    data.Pictures_Table.edit();
    data.Pictures_Table[fld::Title].setAsString(QStringLiteral("Turtle"));
    // A real title changes no page; only whitespace sends the view to Pictures.
    EXPECT_TRUE(view.shownPages.isEmpty());
    data.Pictures_Table[fld::Title].setAsString(QStringLiteral("  "));
    EXPECT_EQ(view.shownPages, QList<Page>{Page::Pictures});
}

TEST_F(PictureRulesTest, AnOwnDiversMissingPictureIsOfferedForDownloadOrForgotten)
{
    view.page = Page::Divers;
    QStringList downloads;
    // The hook records each name the rules ask to download instead of fetching anything.
    data.downloadPictureHook = [&](const QString& name) { downloads.append(name); };
    const QString question = QStringLiteral(
        "This record indicates that there is a picture for \"Jo\", however it was not found.  Would you like to "
        "download it from the ZAF server?");

    // Answering Yes downloads the stored name and offers Add Picture on the Divers page.
    ui.answers = {Answer::Yes};
    addRecord(data.Divers_Table, {{QStringLiteral("DiverName"), QStringLiteral("Jo")},
                                  {QStringLiteral("Picture"), QStringLiteral("Jo\\Jo_jo@example.org\\3.jpg")}});
    data.Divers_Table.first();
    EXPECT_EQ(ui.questions, QStringList{question});
    EXPECT_EQ(downloads, QStringList{QStringLiteral("Jo\\Jo_jo@example.org\\3.jpg")});
    EXPECT_EQ(view.pictureActions.value(Page::Divers), PictureAction::AddPicture);

    // Answering No clears the Picture field, so scrolling back to the record asks nothing more.
    ui.answers = {Answer::No};
    data.Divers_Table.first();
    EXPECT_EQ(ui.questions.size(), 2);
    EXPECT_TRUE(data.Divers_Table[fld::Picture].isNull());
    data.Divers_Table.first();
    EXPECT_EQ(ui.questions.size(), 2) << "asked again after the picture was forgotten";

    // The file is there: it is shown, and nothing is asked.
    const QString path = writePicture(QStringLiteral("Jo\\Jo_jo@example.org\\3.jpg"));
    // With the file now present, setting the name again shows that file's path, with no picture
    // action and no new question.
    data.Divers_Table.edit();
    data.Divers_Table[fld::Picture].setAsString(QStringLiteral("Jo\\Jo_jo@example.org\\3.jpg"));
    data.Divers_Table.post();
    data.Divers_Table.first();
    EXPECT_EQ(view.pictures.value(Page::Divers), path);
    EXPECT_EQ(view.pictureActions.value(Page::Divers), PictureAction::None);
    EXPECT_EQ(ui.questions.size(), 2);
}

} // namespace
} // namespace zaf::test
