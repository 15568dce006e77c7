// The "ZAF Picture" window: browsing a dive's pictures, sizing, and "Delete Picture".
#include "picture_fixture.h"

#include "ui/pictures/picture_viewer.h"

#include <QLineEdit>
#include <QPushButton>

namespace zaf::test {
namespace {

TEST_F(PictureFixture, ViewerBrowsesSizesAndDeletes)
{
    const QStringList names = {QStringLiteral("Jo\\Jo_jo@example.org\\1.jpg"),
                               QStringLiteral("Jo\\Jo_jo@example.org\\2.jpg")};
    for (int i = 0; i < 2; ++i) {
        placeFile(names[i]);
        seedPicture(names[i], i + 1);
    }
    QWidget host;
    gui::PictureViewer& viewer = gui::openPictureViewer(data, &host, names, 0);
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("ZAF Picture"));
    auto* title = viewer.findChild<QLineEdit*>(QStringLiteral("PictureViewerTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("Seeded 1"));
    // The 64 × 48 picture, its frame, the title row and the description.
    EXPECT_EQ(viewer.fittedSize(QSize(2000, 2000)), QSize(64 + 14, 48 + 33 + 60));
    const QSize small = viewer.fittedSize(QSize(100, 200));
    EXPECT_LE(small.width(), 100) << "never past the screen";

    viewer.findChild<QPushButton*>(QStringLiteral("PictureViewerNext"))->click();
    EXPECT_EQ(viewer.shownName(), names[1]);
    EXPECT_EQ(title->text(), QStringLiteral("Seeded 2"));

    // The same window is used again, not a second one.
    EXPECT_EQ(&gui::openPictureViewer(data, &host, names, 0), &viewer);

    int deleted = 0;
    QObject::connect(&viewer, &gui::PictureViewer::pictureDeleted, &viewer, [&] { ++deleted; });
    viewer.findChild<QPushButton*>(QStringLiteral("PictureViewerDelete"))->click();
    EXPECT_EQ(deleted, 1);
    EXPECT_FALSE(pictures().locate({fld::FileName}, {names[0]}));
    EXPECT_FALSE(store::pictureFileExists(names[0]));
    EXPECT_TRUE(store::pictureFileExists(names[1]));
    EXPECT_FALSE(viewer.isVisible());
}

} // namespace
} // namespace zaf::test
