#pragma once

#include <QWidget>

namespace zaf::gui {

/// The place beside a dive form's main fields for the dive at a glance. A feature puts its
/// widget into the slot's layout and says whether it has something to show; the slot shows
/// only then, and only while the form is wide enough to keep its own fields whole beside it.
class GlanceSlot : public QWidget {
    Q_OBJECT
public:
    /// `beside` is the panel the slot sits next to; its width is never taken from it.
    GlanceSlot(QWidget* beside, QWidget* parent);

    /// The feature has something to show (or no longer has).
    void setWanted(bool wanted);
    bool wanted() const { return m_wanted; }
    /// The narrowest the slot's content may be.
    static constexpr int kMinimumWidth = 240;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fit();

    QWidget* m_beside;
    bool m_wanted = false;
};

} // namespace zaf::gui
