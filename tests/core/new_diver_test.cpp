/*
 * Runs add_new_user() against a scripted UI whose queued answers feed its prompts in order: name,
 * confirmation, address, password. An empty queue counts as cancelling the question asked, while
 * an empty string is a real answer. The function returns the 1-based slot it filled, or 0, and the
 * tests check the messages, prompts, help topics and diver file it leaves. Each test starts from
 * the table read out of a fresh home directory.
 */
#include "core/diver_file.h"
#include "core/new_diver.h"
#include "core/program_dir.h"
#include "support/scripted_ui.h"
#include "support/process_state.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zaf {
namespace {

class NewDiverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(state.isValid());
        diverTable().read();
        // The hook captures this fixture, so TearDown removes it before the fixture is destroyed.
        setHelpHook([this](int topic) { helpTopics.append(topic); });
    }
    void TearDown() override
    {
        setHelpHook({});
    }
    void answer(const QStringList& inputs)
    {
        // Answers pile up on the queue. Tests with several cases rely on each case using up
        // exactly what it queued.
        for (const QString& s : inputs)
            ui.inputs.push_back(s);
    }
    qint64 userFileSize() const { return QFile(home.path() + QStringLiteral("/user.zaf")).size(); }

    test::ProcessState state;
    QTemporaryDir& home = state.home;
    test::ScriptedUi ui;
    QList<int> helpTopics;
};

const QString kIntro = QStringLiteral(
    "Please use your full name and a valid email address when prompted.  You will not be able to change this data "
    "later.  Valid data is required if you choose to share data with ZAF users or submit data to DAN or other dive "
    "organizations.");

TEST_F(NewDiverTest, NewDiverIsWrittenToTheDiverFile)
{
    // The first answer has spaces around it and must be stored trimmed. The second answer confirms
    // it.
    answer({QStringLiteral("  Ann Diver "), QStringLiteral("Ann Diver"), QStringLiteral("ann@example.org"),
            QStringLiteral("secret")});
    EXPECT_EQ(add_new_user(), 1);
    EXPECT_EQ(ui.messages, QStringList{kIntro});
    EXPECT_EQ(helpTopics, QList<int>{10});
    EXPECT_EQ(ui.prompts, (QStringList{QStringLiteral("Diver Name"), QStringLiteral("If this is correct press \"OK\"."),
                                       QStringLiteral("Diver e-mail"), QStringLiteral("Password")}));
    // Rereading from disk shows that the diver was written to the file, not only kept in memory.
    diverTable().read();
    EXPECT_EQ(diverTable().slot(1).name, QStringLiteral("Ann Diver"));
    EXPECT_EQ(diverTable().slot(1).email, QStringLiteral("ann@example.org"));
    EXPECT_EQ(diverTable().slot(1).password, QStringLiteral("secret"));
}

TEST_F(NewDiverTest, LengthLimits)
{
    const QString twenty(20, QLatin1Char('n'));
    // 38 letters plus the 12 of @example.org make exactly 50 characters, the longest address
    // accepted.
    const QString fifty = QString(38, QLatin1Char('e')) + QStringLiteral("@example.org");
    struct Case {
        const char* what;
        QString name, email;
        QString message; // empty: the diver is added
        int answered;    // questions asked before the diver is added or refused
    };
    // A long name is refused after its confirmation (two answers), and a long address after the
    // address (three answers). An accepted diver needs all four answers, the last an empty
    // password.
    const Case cases[] = {
        {"20-character name", twenty, QStringLiteral("n@example.org"), {}, 4},
        {"21-character name", twenty + QLatin1Char('n'), QStringLiteral("n@example.org"),
         QStringLiteral("Your Diver name must be less than 20 characters"), 2},
        {"50-character address", QStringLiteral("Ann"), fifty, {}, 4},
        {"51-character address", QStringLiteral("Ann"), QLatin1Char('e') + fifty,
         QStringLiteral("Your email address must be less than 50 characters"), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no diver file and rereads the table, so slot 1 is free again.
        QFile::remove(home.path() + QStringLiteral("/user.zaf"));
        diverTable().read();
        ui.messages.clear();
        answer(QStringList{c.name, c.name, c.email, QString()}.mid(0, c.answered));
        const int slot = add_new_user();
        EXPECT_TRUE(ui.inputs.empty()) << "fewer questions than expected";
        if (c.message.isEmpty()) {
            EXPECT_EQ(slot, 1);
            EXPECT_EQ(ui.messages, QStringList{kIntro});
        } else {
            EXPECT_EQ(slot, 0);
            EXPECT_EQ(ui.messages, (QStringList{kIntro, c.message}));
            EXPECT_TRUE(diverTable().slot(1).isFree());
            // A refusal writes nothing, so the file removed at the start of the case stays absent.
            EXPECT_FALSE(QFile::exists(home.path() + QStringLiteral("/user.zaf")));
        }
    }
}

TEST_F(NewDiverTest, FirstTwoApostrophesBecomeGraveAccents)
{
    answer({QStringLiteral("O'Ne'il's"), QStringLiteral("O'Ne'il's"), QStringLiteral("o@example.org"), QString()});
    ASSERT_EQ(add_new_user(), 1);
    // The third apostrophe is kept. The table in memory already holds the new diver without a
    // reread.
    EXPECT_EQ(diverTable().slot(1).name, QStringLiteral("O`Ne`il's"));
}

TEST_F(NewDiverTest, CancellingAnyQuestionFreesTheSlot)
{
    const QStringList all = {QStringLiteral("Ann"), QStringLiteral("Ann"), QStringLiteral("ann@example.org"),
                             QStringLiteral("pw")};
    // answered goes from 0 to 3, so each of the four questions in turn is the one left unanswered.
    for (int answered = 0; answered < all.size(); ++answered) {
        SCOPED_TRACE(answered);
        ui.inputs.clear();
        answer(all.mid(0, answered)); // the next question finds no answer: cancelled
        EXPECT_EQ(add_new_user(), 0);
        EXPECT_TRUE(diverTable().slot(1).isFree());
        EXPECT_EQ(userFileSize(), 0);
    }
}

TEST_F(NewDiverTest, PathSeparatorsInTheNameAreRefused)
{
    // Refused once the address is given: no password is asked.
    answer({QStringLiteral("../Ann"), QStringLiteral("../Ann"), QStringLiteral("ann@example.org")});
    EXPECT_EQ(add_new_user(), 0);
    EXPECT_TRUE(diverTable().slot(1).isFree());
    // One message is the introduction and the other is the refusal.
    EXPECT_EQ(ui.messages.size(), 2);
}

TEST_F(NewDiverTest, HundredAndFirstDiverIsRefused)
{
    // Fills and writes every slot, so the reread table has no free slot.
    for (int k = 1; k <= DiverTable::SlotCount; ++k) {
        diverTable().slot(k).name = QStringLiteral("Diver %1").arg(k);
        diverTable().slot(k).email = QStringLiteral("d%1@example.org").arg(k);
    }
    ASSERT_TRUE(diverTable().write());
    diverTable().read();
    // Refused before anything is asked.
    EXPECT_EQ(add_new_user(), 0);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].contains(QStringLiteral("100 divers")));
    EXPECT_TRUE(ui.prompts.isEmpty());
    // The file still holds exactly the 100 records written above.
    EXPECT_EQ(userFileSize(), 100 * DiverTable::RecordSize);
}

} // namespace
} // namespace zaf
