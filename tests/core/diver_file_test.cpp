/*
 * Drives the diver table through real user.zaf files in a per-test home directory. Each test
 * writes raw bytes, calls read(), edits 1-based slots, then compares names, fields or the bytes
 * write() leaves on disk. A record is 93 bytes with a length byte before each text, so a name
 * holds at most 20 bytes, a password 20 and an address 50. The table and the logged-in user come
 * from process-wide accessors, so each test calls read() before it relies on any slot.
 */
#include "core/config_record.h"
#include "core/diver_file.h"
#include "core/program_dir.h"
#include "support/process_state.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

namespace zaf {
namespace {

// One 93-byte diver record built by hand; `junk` fills the bytes past each text's length,
// which a reader must ignore.
QByteArray diverRecord(const char* name, const char* password, const char* email, char junk = '\0')
{
    // Filling with junk first puts it in every byte that put() doesn't cover, so a reader that
    // goes past a length byte would return wrong text.
    QByteArray r(93, junk);
    auto put = [&r](int at, const char* s) {
        const auto n = std::strlen(s);
        r[at] = char(n);
        std::memcpy(r.data() + at + 1, s, n);
    };
    put(0, name);
    put(21, password);
    put(42, email);
    return r;
}

class DiverFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(state.isValid());
    }
    void writeUserFile(const QByteArray& bytes)
    {
        QFile f(home.path() + QStringLiteral("/user.zaf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file closes when f leaves scope, so the bytes are on disk before the test calls
        // read().
        f.write(bytes);
    }
    test::ProcessState state;
    // It refers to a member of state, so it must stay declared after state.
    QTemporaryDir& home = state.home;
};

TEST_F(DiverFileTest, ThreeDiversAreReadAndWrittenBack)
{
    // Ann's record is padded with 'x', and the second name carries a byte above 127 that must come
    // back as the accented name expected below.
    const QByteArray file = diverRecord("Ann Diver", "secret", "ann@example.org", 'x') +
                            diverRecord("B\xE9la", "", "bela@example.org") +
                            diverRecord("Cy", "pw", "cy@example.org");
    writeUserFile(file);
    DiverTable& t = diverTable();
    EXPECT_EQ(t.read(), (QStringList{QStringLiteral("Ann Diver"), QStringLiteral("Béla"), QStringLiteral("Cy")}));
    EXPECT_EQ(t.slot(1).password, QStringLiteral("secret"));
    EXPECT_EQ(t.slot(2).password, QString());
    EXPECT_EQ(t.slot(3).email, QStringLiteral("cy@example.org"));
    // Slots start at 1, so three records fill slots 1 to 3 and leave slot 4 free.
    EXPECT_TRUE(t.slot(4).isFree());

    // Free slots leave no gap: deleting the middle diver moves the third one up.
    t.slot(2).name.clear();
    // write() pads with zero bytes, so the expected file uses the default junk even for Ann's
    // record, which was read with 'x' padding.
    ASSERT_TRUE(t.write());
    QFile f(home.path() + QStringLiteral("/user.zaf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), diverRecord("Ann Diver", "secret", "ann@example.org") + diverRecord("Cy", "pw", "cy@example.org"));
}

TEST_F(DiverFileTest, EmptyFileGivesOneBlankEntryAndMissingFileNone)
{
    writeUserFile({});
    EXPECT_EQ(diverTable().read(), QStringList{QString()});
    QFile::remove(home.path() + QStringLiteral("/user.zaf"));
    // A read that finds no file must still wipe this leftover text.
    diverTable().slot(5).name = QStringLiteral("left over");
    EXPECT_TRUE(diverTable().read().isEmpty());
    EXPECT_TRUE(diverTable().slot(5).isFree());
}

TEST_F(DiverFileTest, DeletingTheOnlyDiverEmptiesTheFile)
{
    writeUserFile(diverRecord("Ann", "", "ann@example.org"));
    diverTable().read();
    diverTable().slot(1).name.clear();
    ASSERT_TRUE(diverTable().write());
    // With no diver left, the file is truncated to zero bytes.
    EXPECT_EQ(QFile(home.path() + QStringLiteral("/user.zaf")).size(), 0);
}

TEST_F(DiverFileTest, NoMoreThanAHundredSlotsAreRead)
{
    QByteArray file;
    // Writes 101 records named 0 to 100. read() stops after 100, so the last name is 99 and
    // firstFree() answers 0 for no free slot.
    for (int i = 0; i < 101; ++i)
        file += diverRecord(QByteArray::number(i).constData(), "", "x@example.org");
    writeUserFile(file);
    const QStringList names = diverTable().read();
    ASSERT_EQ(names.size(), 100);
    EXPECT_EQ(names.last(), QStringLiteral("99"));
    EXPECT_EQ(diverTable().firstFree(), 0);
}

TEST_F(DiverFileTest, CheckUserAccount)
{
    writeUserFile(diverRecord("Ann", "", "ann@example.org") + diverRecord("Bob", "", "bob@example.org"));
    diverTable().read();
    struct Case {
        const char* what;
        QString loggedName, loggedEmail, u, e;
        bool expected;
    };
    const QString ann = QStringLiteral("Ann"), annMail = QStringLiteral("ann@example.org");
    const QString bob = QStringLiteral("Bob"), bobMail = QStringLiteral("bob@example.org");
    // Only a name and address of the same account that differs from the logged-in diver, while
    // someone is logged in with a non-blank address, give true.
    const Case cases[] = {
        {"another local diver", ann, annMail, bob, bobMail, true},
        {"the logged-in diver", ann, annMail, ann, annMail, false},
        {"own name, other address", ann, annMail, ann, bobMail, false},
        {"own address, other name", ann, annMail, bob, annMail, false},
        {"name and address of two accounts", QStringLiteral("Cy"), QStringLiteral("cy@x"), ann, bobMail, false},
        {"no such account", ann, annMail, QStringLiteral("Dee"), QStringLiteral("dee@x"), false},
        {"blank name", ann, annMail, QStringLiteral(" "), bobMail, false},
        {"empty address", ann, annMail, bob, QString(), false},
        {"nobody logged in", QString(), QString(), bob, bobMail, false},
        {"logged-in address blank", ann, QStringLiteral(" "), bob, bobMail, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        config().userName = c.loggedName;
        config().userEmail = c.loggedEmail;
        EXPECT_EQ(chk_user_account(c.u, c.e), c.expected);
    }
}

} // namespace
} // namespace zaf
