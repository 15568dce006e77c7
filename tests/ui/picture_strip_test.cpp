// The dive's picture strip: six frames from the scroll position, and the clean-up of the
// diver's own list.
#include "picture_fixture.h"

#include "ui/pictures/picture_strip.h"
#include "ui/pictures/thumbnail_cache.h"

#include <QCoreApplication>
#include <QScrollBar>

namespace zaf::test {
namespace {

using gui::PictureStrip;

class PictureStripTest : public PictureFixture {
protected:
    /// A dive of `owner` listing pictures 1 to `count`, each with its file in place.
    QStringList addDive(int count, const QString& owner = QStringLiteral("Jo"))
    {
        QStringList names;
        for (int i = 1; i <= count; ++i) {
            names.append(QStringLiteral("Jo\\Jo_jo@example.org\\%1.jpg").arg(i));
            placeFile(names.last());
        }
        store::Table& log = data.DiveLog_Table;
        log.append();
        log[fld::DiverName].setAsString(owner);
        log[fld::DiveNumber].setAsInteger(1);
        log[fld::OwnerName].setAsString(owner);
        log[fld::OwnerEmail].setAsString(owner.toLower() + QStringLiteral("@example.org"));
        log[fld::Pictures].setAsString(names.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        log.post();
        return names;
    }

    QStringList listed() { return gui::pictureLines(data.DiveLog_Table[fld::Pictures].asString()); }
};

TEST_F(PictureStripTest, SixPicturesFromTheScrollPosition)
{
    const QStringList names = addDive(8);
    PictureStrip strip(data.DiveLog_DataSource, QStringLiteral("Test"));
    strip.resize(900, 200);
    strip.show();
    EXPECT_EQ(strip.scrollBar()->maximum(), 8);
    EXPECT_EQ(strip.shownNames(), names.mid(0, 6));
    strip.scrollBar()->setValue(2);
    EXPECT_EQ(strip.shownNames(), names.mid(2, 6));
    strip.scrollBar()->setValue(7);
    EXPECT_EQ(strip.shownNames(), (QStringList{names[7], "", "", "", "", ""}));
}

TEST_F(PictureStripTest, OwnListLosesPicturesWhoseFileIsGone)
{
    QStringList names = addDive(4);
    ASSERT_TRUE(QFile::remove(store::pictureFilePath(names[2])));
    PictureStrip strip(data.DiveLog_DataSource, QStringLiteral("Test"));
    strip.setCleansList(true);
    strip.show();
    EXPECT_EQ(strip.shownNames().mid(0, 4), (QStringList{names[0], names[1], "", names[3]}));
    QCoreApplication::processEvents();
    names.removeAt(2);
    EXPECT_EQ(listed(), names);
    EXPECT_FALSE(data.DiveLog_Table.isEditing()) << "the entry is stored";
    EXPECT_EQ(strip.shownNames().mid(0, 3), names);
}

TEST_F(PictureStripTest, AnotherDiversListIsLeftAlone)
{
    const QStringList names = addDive(3, QStringLiteral("Al"));
    ASSERT_TRUE(QFile::remove(store::pictureFilePath(names[0])));
    PictureStrip strip(data.DiveLog_DataSource, QStringLiteral("Test"));
    strip.setCleansList(true);
    strip.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(listed(), names);
}

TEST_F(PictureStripTest, PicturesAreScaledOnceForTheStrip)
{
    addDive(2);
    gui::ThumbnailCache& cache = gui::ThumbnailCache::shared();
    cache.clearMemory();
    const int before = cache.scaledCount();
    PictureStrip strip(data.DiveLog_DataSource, QStringLiteral("Test"));
    strip.show();
    strip.refresh();
    strip.scrollBar()->setValue(1);
    strip.scrollBar()->setValue(0);
    EXPECT_LE(cache.scaledCount() - before, 2) << "each picture is scaled at most once";
}

} // namespace
} // namespace zaf::test
