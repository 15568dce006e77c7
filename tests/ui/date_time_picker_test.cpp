/*
 * Tests the DateTimePicker, whose pick() shows the window at a given point with a day-count value
 * and waits until the window is left. PickRun queues a zero-delay timer before calling pick(), so
 * the timer fires inside that wait. It records the date, time, position and visibility shown then,
 * and performs the case's action. Set yields the picked value as a day count; Cancel, closing the
 * window or the global cancel flag yield nothing, and the window is hidden afterwards.
 */
#include "core/cancel_flag.h"
#include "core/day_count.h"
#include "ui/widgets/date_time_picker.h"

#include <QCalendarWidget>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace zaf::test {
namespace {

double at(int year, int month, int day, int hour, int minute)
{
    // Day counts are doubles with the time of day as the fraction, so the tests build them from a
    // date and a time rather than writing numbers.
    return toDayCount(QDateTime(QDate(year, month, day), QTime(hour, minute)));
}

/// Runs `act` on the picker while its pick() waits, and records what the picker showed.
struct PickRun {
    gui::DateTimePicker& picker;
    QDate shownDate;
    QTime shownTime;
    QPoint shownAt;
    bool visible = false;

    std::optional<double> run(double current, QPoint where, const std::function<void()>& act)
    {
        // A zero-delay timer runs only once an event loop runs, which is pick()'s own wait, so the
        // action sees the picker shown with the value it was given.
        QTimer::singleShot(0, &picker, [this, act] {
            shownDate = picker.calendar()->selectedDate();
            shownTime = picker.timeField()->time();
            shownAt = picker.pos();
            visible = picker.isVisible();
            act();
        });
        return picker.pick(current, where);
    }
};

TEST(DateTimePickerTest, SetYieldsThePickedDateAndTime)
{
    gui::DateTimePicker picker;
    EXPECT_EQ(picker.windowTitle(), "Pick Date & Time");
    EXPECT_TRUE(picker.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    PickRun run{picker};
    const auto picked = run.run(at(2024, 6, 2, 9, 15), QPoint(40, 60), [&] {
        picker.calendar()->setSelectedDate(QDate(2024, 7, 14));
        picker.timeField()->setTime(QTime(16, 45));
        picker.findChild<QPushButton*>(QStringLiteral("SetButton"))->click();
    });

    EXPECT_TRUE(run.visible);
    EXPECT_EQ(run.shownDate, QDate(2024, 6, 2));
    EXPECT_EQ(run.shownTime, QTime(9, 15));
    EXPECT_EQ(run.shownAt, QPoint(40, 60));
    ASSERT_TRUE(picked.has_value());
    // EXPECT_DOUBLE_EQ allows the last-bit rounding a fractional day count can carry.
    EXPECT_DOUBLE_EQ(*picked, at(2024, 7, 14, 16, 45));
    EXPECT_FALSE(picker.isVisible());

    // Made once: the same window picks again, from the new value, and Set alone keeps it.
    const auto again = run.run(*picked, QPoint(10, 10), [&] {
        picker.findChild<QPushButton*>(QStringLiteral("SetButton"))->click();
    });
    EXPECT_EQ(run.shownDate, QDate(2024, 7, 14));
    ASSERT_TRUE(again.has_value());
    EXPECT_DOUBLE_EQ(*again, *picked);
}

TEST(DateTimePickerTest, SetIsTheDefaultButton)
{
    gui::DateTimePicker picker;
    EXPECT_TRUE(picker.findChild<QPushButton*>(QStringLiteral("SetButton"))->isDefault());
    EXPECT_FALSE(picker.findChild<QPushButton*>(QStringLiteral("CancelButton"))->isDefault());
}

TEST(DateTimePickerTest, EveryWayOutButSetYieldsNothing)
{
    gui::DateTimePicker picker;
    const struct {
        const char* how;
        std::function<void()> act;
    } cases[] = {
        {"Cancel", [&] { picker.findChild<QPushButton*>(QStringLiteral("CancelButton"))->click(); }},
        {"closing the window", [&] { picker.close(); }},
        {"the cancel flag", [] { setCancel(true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // The cancel flag is global; it is cleared before each case and after the loop, so neither
        // the next case nor a later test starts cancelled.
        setCancel(false);
        PickRun run{picker};
        const auto picked = run.run(at(2024, 6, 2, 9, 15), QPoint(0, 0), [&] {
            picker.calendar()->setSelectedDate(QDate(2024, 7, 14));
            c.act();
        });
        EXPECT_FALSE(picked.has_value());
        EXPECT_FALSE(picker.isVisible());
    }
    setCancel(false);
}

} // namespace
} // namespace zaf::test
