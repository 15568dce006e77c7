/*
 * Checks the help database that ships with the build, found through ZAF_SHIPPED_HELP_DB. For every
 * topic number in help_topic::All it must hold a non-blank caption and a text longer than 40
 * characters. A program run from the build tree must search the shipped data folder first, and
 * must never list the per-user data folder as a source.
 */
#include "core/program_dir.h"
#include "store/engine/schema.h"
#include "store/engine/table.h"
#include "ui/dialogs/help_topics.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace zaf::test {
namespace {

const QString kShipped = QStringLiteral(ZAF_SHIPPED_HELP_DB);

TEST(ShippedHelp, HoldsATopicForEveryNumberTheProgramShows)
{
    ASSERT_TRUE(QFileInfo::exists(kShipped)) << kShipped.toStdString();
    store::Table help(QStringLiteral("ZAFHelp"));
    QString path = kShipped;
    // The table is given the path without the file's last three characters.
    path.chop(3);
    help.setPath(path);
    help.setDefinition(store::schema::zafHelp());
    help.open();
    // ASSERT stops at the first missing topic, because the field reads below depend on findKey
    // having moved to that record.
    for (int topic : gui::help_topic::All) {
        ASSERT_TRUE(help.findKey({topic})) << "no help topic " << topic;
        EXPECT_FALSE(help.field(fld::Help_Caption).asString().trimmed().isEmpty()) << topic;
        EXPECT_GT(help.field(fld::Help_Text).asString().size(), 40) << topic;
    }
}

TEST(ShippedHelp, AProgramRunFromTheBuildTreeLooksThereFirst)
{
    const QStringList dirs = shippedDataDirectories();
    ASSERT_FALSE(dirs.isEmpty());
    // The first folder searched is two levels above the help file, with the ../.. resolved by
    // cleanPath.
    EXPECT_EQ(dirs.first(), QDir::cleanPath(kShipped + QStringLiteral("/../..")));
    // The per-user data folder holds the default program directory: never a source for it.
    const QString own = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    EXPECT_FALSE(dirs.contains(QDir::cleanPath(own + QStringLiteral("/zaf"))));
}

} // namespace
} // namespace zaf::test
