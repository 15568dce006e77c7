#include "ui/application/program_icon.h"

#include <QImage>
#include <gtest/gtest.h>

namespace zaf::test {
namespace {

// The picture comes from the SVG compiled in as a resource: a wrong resource name would give
// a blank square without any error, so look at what is drawn.
TEST(ProgramIcon, DrawsTheLogbookWithItsFlagAtEverySize)
{
    for (int size : {16, 28, 64, 160}) {
        SCOPED_TRACE(size);
        const QImage image = gui::programIcon(size).toImage();
        const qreal ratio = image.devicePixelRatio();
        EXPECT_EQ(qRound(image.width() / ratio), size);
        const auto at = [&](qreal x, qreal y) {
            return image.pixelColor(int(x * image.width()), int(y * image.height()));
        };
        EXPECT_EQ(at(0.01, 0.99).alpha(), 0) << "the corners stay clear";
        const QColor flag = at(0.66, 0.30); // the red field of the flag on the cover
        EXPECT_GT(flag.red(), 180);
        EXPECT_LT(flag.green(), 80);
        const QColor cover = at(0.45, 0.62);
        EXPECT_GT(cover.blue(), cover.red()) << "a blue cover";
    }
    EXPECT_FALSE(gui::programWindowIcon().availableSizes().isEmpty());
}

} // namespace
} // namespace zaf::test
