// Adding, loading and deleting pictures through the pictures table and the pictures folder.
#include "picture_fixture.h"

#include "core/day_count.h"
#include "store/engine/table.h"
#include "ui/pictures/picture_commands.h"
#include "ui/pictures/picture_files.h"
#include "ui/pictures/picture_strip.h"
#include "ui/pictures/screen_saver_caption.h"
#include "core/ini_settings.h"

namespace zaf::test {
namespace {

using namespace zaf::gui;

// The first picture gets number 1, the default title "Title" and the diver's email. It is stored
// as a backslash-separated name: owner folder, owner-and-email folder, then number and extension.
TEST_F(PictureFixture, FirstPictureIsNumberOneAndCopiedWhole)
{
    const QString chosen = makePicture(QStringLiteral("reef.jpg"));
    ui.files.push_back(chosen);
    const auto name = addPicture(data);
    ASSERT_TRUE(name);
    EXPECT_EQ(*name, QStringLiteral("Jo\\Jo_jo@example.org\\1.jpg"));
    EXPECT_EQ(pictures()[fld::FileName].asString(), *name);
    EXPECT_EQ(pictures()[fld::AutoInc].asInteger(), 1);
    EXPECT_EQ(pictures()[fld::Title].asString(), QStringLiteral("Title"));
    EXPECT_EQ(pictures()[fld::OwnerEmail].asString(), QStringLiteral("jo@example.org"));

    // On disk the same name sits below picturesDirectory() with forward slashes.
    QFile source(chosen), stored(picturesDirectory() + QStringLiteral("Jo/Jo_jo@example.org/1.jpg"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly)) << "the picture is below the pictures folder";
    // The bytes match, so the file was copied unchanged rather than re-encoded.
    EXPECT_EQ(stored.readAll(), source.readAll());
    // The folder the file was chosen from becomes the last picture directory.
    EXPECT_EQ(config().lastPictureDirectory, chooseFrom());
}

// The next number follows the greatest AutoInc of any owner: 7 from another owner and 3 of the
// diver's own give 8, not 4.
TEST_F(PictureFixture, NumberFollowsTheGreatestOfEveryOwner)
{
    seedPicture(QStringLiteral("Al\\Al_al@example.org\\7.jpg"), 7, QStringLiteral("Al"));
    seedPicture(QStringLiteral("Jo\\Jo_jo@example.org\\3.jpg"), 3);
    EXPECT_EQ(nextPictureNumber(pictures()), 8);
    ui.files.push_back(makePicture(QStringLiteral("wreck.jpg")));
    EXPECT_EQ(addPicture(data), QStringLiteral("Jo\\Jo_jo@example.org\\8.jpg"));
}

TEST_F(PictureFixture, RefusedFilesLeaveNoRecordAndNoFile)
{
    struct Case {
        const char* label;
        std::function<QString()> choose;
        const char* message; ///< empty: nothing said
    };
    // A BMP is refused by its extension, a BMP or text under a .jpg name by its content, and a
    // missing file when opening it. A cancelled choice is refused silently.
    const Case cases[] = {
        {"bitmap by name", [this] { return makePicture(QStringLiteral("REEF.BMP"), "BMP"); }, "BMP files are not supported"},
        {"bitmap renamed .jpg", [this] { return makePicture(QStringLiteral("fake.jpg"), "BMP"); }, "Invalid Graphic"},
        {"text renamed .jpg", [this] {
             const QString path = chooseFrom() + QStringLiteral("/notes.jpg");
             QFile f(path);
             EXPECT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("not a picture");
             return path;
         }, "Invalid Graphic"},
        {"missing file", [this] { return chooseFrom() + QStringLiteral("/gone.jpg"); }, "File Open Error"},
        {"choice cancelled", [] { return QString(); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ui.messages.clear();
        const QString chosen = c.choose();
        // The cancelled case queues no file, so the scripted file dialog returns nothing.
        if (!chosen.isEmpty())
            ui.files.push_back(chosen);
        EXPECT_FALSE(addPicture(data));
        // An empty message in a case means no message at all.
        EXPECT_EQ(ui.messages, c.message[0] ? QStringList{QLatin1String(c.message)} : QStringList());
        EXPECT_TRUE(pictures().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(picturesDirectory() + QStringLiteral("Jo/Jo_jo@example.org/1.jpg")));
    }
    // The last picture directory is set only by a successful add.
    EXPECT_TRUE(config().lastPictureDirectory.isEmpty());
}

// Nothing is written while the diver picks the file: a program ended with the dialog open
// leaves no picture record without its file. Once the file is chosen, both are there.
TEST_F(PictureFixture, NoRecordIsStoredWhileTheFileDialogIsOpen)
{
    // -1 marks that the hook never ran.
    int storedWhileChoosing = -1;
    ui.whileChoosingFile = [&] {
        store::Table stored;
        // A second cursor sees only stored records, so a count of 0 proves nothing was written
        // while the dialog was open.
        store::openSecondCursor(stored, pictures());
        storedWhileChoosing = stored.recordCount();
    };
    ui.files.push_back(makePicture(QStringLiteral("reef.jpg")));
    const auto name = addPicture(data);
    ASSERT_TRUE(name);
    EXPECT_EQ(storedWhileChoosing, 0);
    EXPECT_EQ(pictures()[fld::FileName].asString(), *name) << "the new record is the one shown";
    EXPECT_TRUE(store::pictureFileExists(*name));

    // A choice cancelled leaves nothing behind either.
    storedWhileChoosing = -1;
    EXPECT_FALSE(addPicture(data));
    // The hook sees the one record from the first add, and the cancelled choice adds none.
    EXPECT_EQ(storedWhileChoosing, 1);
    EXPECT_EQ(pictures().recordCount(), 1);
}

// A JPEG cut short decodes only in part, the rest grey: the diver is told and decides.
TEST_F(PictureFixture, ADamagedPictureIsStoredOnlyIfTheDiverWantsIt)
{
    // The varied pattern gives the JPEG enough data that cutting it in half leaves part of the
    // image undecoded.
    QImage noisy(320, 240, QImage::Format_RGB32);
    for (int y = 0; y < noisy.height(); ++y)
        for (int x = 0; x < noisy.width(); ++x)
            noisy.setPixel(x, y, qRgb((x * 7 + y * 3) % 256, (x * y) % 256, (x ^ y) % 256));
    const QString whole = chooseFrom() + QStringLiteral("/whole.jpg");
    ASSERT_TRUE(noisy.save(whole, "JPG"));
    EXPECT_TRUE(pictureDecodesWhole(whole));
    QFile wholeFile(whole);
    ASSERT_TRUE(wholeFile.open(QIODevice::ReadOnly));
    // Keeps the first half of the file's bytes.
    const QByteArray cutBytes = wholeFile.readAll().left(int(wholeFile.size() / 2));
    const QString cut = chooseFrom() + QStringLiteral("/cut.jpg");
    QFile cutFile(cut);
    ASSERT_TRUE(cutFile.open(QIODevice::WriteOnly));
    cutFile.write(cutBytes);
    cutFile.close();
    // Qt's reader still returns an image from the cut file; only pictureDecodesWhole detects the
    // damage.
    EXPECT_FALSE(readPicture(cut).isNull()) << "Qt's reader still gives a picture";
    EXPECT_FALSE(pictureDecodesWhole(cut));

    const QString question =
        QStringLiteral("This picture is damaged: part of it cannot be read and shows grey.  Store it anyway?");
    ui.files.push_back(cut);
    ui.answers.push_back(Answer::No);
    EXPECT_FALSE(addPicture(data));
    // The question is asked with No as its default, and the diver's No stores nothing.
    EXPECT_EQ(ui.questionsDefaultNo, QStringList{question});
    EXPECT_TRUE(ui.messages.isEmpty()) << "the diver's No needs no message";
    EXPECT_TRUE(pictures().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(picturesDirectory() + QStringLiteral("Jo/Jo_jo@example.org/1.jpg")));

    ui.files.push_back(cut);
    ui.answers.push_back(Answer::Yes);
    const auto name = addPicture(data);
    ASSERT_TRUE(name);
    QFile stored(store::pictureFilePath(*name));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    // After Yes the damaged file is stored byte for byte as chosen.
    EXPECT_EQ(stored.readAll(), cutBytes) << "kept as chosen";
}

TEST_F(PictureFixture, AnotherOwnersPictureIsNotReloaded)
{
    // The record belongs to another owner, so reloading its file is refused with the ownership
    // message.
    seedPicture(QStringLiteral("Al\\Al_al@example.org\\1.jpg"), 1, QStringLiteral("Al"));
    EXPECT_FALSE(loadPictureFromFile(data));
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("You can not modify a record that you do not own.")});
}

TEST_F(PictureFixture, DeletingNeverReachesOutsideThePicturesFolder)
{
    // Files a hostile record might name: beside the pictures folder and in the data folder.
    const QString beside = programDirectory() + QStringLiteral("victim.jpg");
    const QString inData = dataDirectory() + QStringLiteral("DiveLog.DB");
    ASSERT_TRUE(QFile::copy(makePicture(QStringLiteral("v.jpg")), beside));
    ASSERT_TRUE(QFileInfo(inData).isFile());
    // Three names that lead out of the pictures folder: one climbing to its parent, one climbing
    // into the data folder, and an absolute path.
    const QString climbing[] = {QStringLiteral("..\\victim.jpg"), QStringLiteral("Jo\\..\\..\\data\\DiveLog.DB"),
                                beside};
    int number = 1;
    for (const QString& name : climbing) {
        SCOPED_TRACE(name.toStdString());
        seedPicture(name, number++);
        deletePicture(data, name);
        EXPECT_FALSE(pictures().locate({fld::FileName}, {name})) << "the record goes";
        // The second delete finds no record, so it tests the file removal on its own.
        deletePicture(data, name); // no record now: the file alone would go
    }
    // Both files survive every delete.
    EXPECT_TRUE(QFileInfo(beside).isFile());
    EXPECT_TRUE(QFileInfo(inData).isFile());

    // A proper name still takes its file with it.
    const QString own = QStringLiteral("Jo\\Jo_jo@example.org\\9.jpg");
    // The file is placed where the name points, so deleting the record must remove it too.
    placeFile(own);
    seedPicture(own, 9);
    deletePicture(data, own);
    EXPECT_FALSE(store::pictureFileExists(own));
}

TEST_F(PictureFixture, DiverWithoutBirthDateGetsTodayAndTheTitleAsked)
{
    data.Divers_Table.append();
    data.Divers_Table[fld::DiverName].setAsString(QStringLiteral("Jo"));
    data.Divers_Table[fld::City].setAsString(QStringLiteral("Split"));
    data.Divers_Table[fld::State].setAsString(QStringLiteral("Dalmatia"));
    data.Divers_Table.post();
    ui.files.push_back(makePicture(QStringLiteral("me.jpg")));
    const auto name = addPicture(data);
    ASSERT_TRUE(name);
    // Whitespace only counts as blank, so the diver's name becomes the title.
    ui.inputs.push_back(QStringLiteral("   ")); // a blank title becomes the diver's name
    attachToDiver(data, *name);

    EXPECT_EQ(data.Divers_Table[fld::Picture].asString(), *name);
    // Compared as whole day counts, so only the date is checked: a missing birth date becomes the
    // day the process started.
    EXPECT_EQ(int(data.Divers_Table[fld::DateofBirth].asDateTime()), int(toDayCount(ProcessState::start().date())));
    EXPECT_EQ(ui.prompts, QStringList{QStringLiteral("Please enter a title for this picture")});
    ASSERT_TRUE(showPictureRecord(data, *name));
    EXPECT_EQ(pictures()[fld::Title].asString(), QStringLiteral("Jo"));
    // Location is taken from the diver's State field and DiveSite from the City field.
    EXPECT_EQ(pictures()[fld::Location].asString(), QStringLiteral("Dalmatia"));
    EXPECT_EQ(pictures()[fld::DiveSite].asString(), QStringLiteral("Split"));
}

TEST_F(PictureFixture, DivePictureIsListedAndDescribedByTheDive)
{
    store::Table& log = data.DiveLog_Table;
    const double start = toDayCount(QDateTime(QDate(2024, 3, 2), QTime(9, 40)));
    log.append();
    log[fld::DiverName].setAsString(QStringLiteral("Jo"));
    log[fld::DiveNumber].setAsInteger(12);
    log[fld::OwnerName].setAsString(QStringLiteral("Jo"));
    log[fld::OwnerEmail].setAsString(QStringLiteral("jo@example.org"));
    log[fld::DiveSite].setAsString(QStringLiteral("Blue Hole"));
    log[fld::Location].setAsString(QStringLiteral("Dahab"));
    log[fld::StartTime].setAsDateTime(start);
    log[fld::Pictures].setAsString(QStringLiteral("Jo\\Jo_jo@example.org\\1.jpg"));
    log.post();
    // The dive already lists picture 1, so the new picture gets number 2.
    seedPicture(QStringLiteral("Jo\\Jo_jo@example.org\\1.jpg"), 1);

    ui.files.push_back(makePicture(QStringLiteral("arch.jpg")));
    const auto name = addPicture(data);
    ASSERT_EQ(name, QStringLiteral("Jo\\Jo_jo@example.org\\2.jpg"));
    ui.inputs.push_back(QStringLiteral("The arch"));
    attachToDive(data, *name);

    // pictureLines splits the field into names. The new picture is appended after the existing
    // one, and the log record is posted.
    EXPECT_EQ(gui::pictureLines(log[fld::Pictures].asString()),
              (QStringList{QStringLiteral("Jo\\Jo_jo@example.org\\1.jpg"), *name}));
    EXPECT_FALSE(log.isEditing());
    ASSERT_TRUE(showPictureRecord(data, *name));
    EXPECT_EQ(pictures()[fld::Title].asString(), QStringLiteral("The arch"));
    EXPECT_EQ(pictures()[fld::DiveSite].asString(), QStringLiteral("Blue Hole"));
    EXPECT_EQ(pictures()[fld::Location].asString(), QStringLiteral("Dahab"));
    // Title comes from the prompt, and site, location and start time come from the dive.
    EXPECT_DOUBLE_EQ(pictures()[fld::DateTime].asDateTime(), start);
}

TEST_F(PictureFixture, ScreenSaverCaptionUnderThePicturesFullPath)
{
    const QString name = QStringLiteral("Jo\\Jo_jo@example.org\\4.jpg");
    seedPicture(name, 4);
    pictures().edit();
    pictures()[fld::Title].setAsString(QStringLiteral("Manta"));
    pictures()[fld::Location].setAsString(QStringLiteral("Komodo"));
    pictures()[fld::DateTime].setAsDateTime(toDayCount(QDateTime(QDate(2024, 3, 1), QTime(9, 15))));
    pictures().post();
    // The expected date text comes from the field's own display text, so the caption is compared
    // in the same format.
    const QString when = pictures()[fld::DateTime].displayText();
    ASSERT_FALSE(when.isEmpty());
    ASSERT_TRUE(addToScreenSaver(pictures()));
    IniFile ini(screenSaverIniPath());
    ASSERT_TRUE(ini.load());
    // The caption is stored under the picture's full file path: the quoted title, the owner, the
    // location and the date.
    EXPECT_EQ(ini.value(store::pictureFilePath(name), QStringLiteral("Caption")),
              QStringLiteral("\"Manta\" by Jo, taken in Komodo on ") + when);
}

} // namespace
} // namespace zaf::test
