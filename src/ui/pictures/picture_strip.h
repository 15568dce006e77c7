#pragma once

#include "store/engine/data_source.h"

#include <QImage>
#include <QStringList>
#include <QWidget>
#include <array>

class QLabel;
class QPushButton;
class QScrollBar;

namespace zaf::gui {

/// The pictures of a dive log entry, six at a time from the scroll bar's position, each
/// scaled once (ThumbnailCache) however often the entry is shown. The strip reads the
/// entry's `Pictures` list only while it is shown. In the diver's own log it also cleans the
/// list: blank lines and pictures whose file is gone are taken out, and the entry is stored
/// when a picture was taken out.
class PictureStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFrames = 6;

    /// Frames are named "PictureFrame1" to "PictureFrame6"; the buttons "<prefix>AddPicture"
    /// and "Button32" ("Download Pictures"), the scroll bar "<prefix>PictureScroll".
    PictureStrip(store::DataSource& source, const QString& prefix, QWidget* parent = nullptr);

    /// Whether the strip cleans the list (the diver's own log does, the others' log does not).
    void setCleansList(bool cleans) { m_cleans = cleans; }
    /// Shows or hides "Add Picture".
    void setAddVisible(bool visible);
    /// Back to the first picture.
    void resetScroll();
    /// Reads the list and fills the frames again (when shown).
    void refresh();

    /// The picture names of the frames as shown now ("" for an empty frame).
    QStringList shownNames() const;
    QScrollBar* scrollBar() const { return m_scroll; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* downloadButton() const { return m_download; }

Q_SIGNALS:
    /// "Add Picture" was pressed.
    void addRequested();
    /// A frame was double-clicked: show the picture of that name large.
    void openRequested(const QString& storedName);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Takes blank lines and lines of missing files out of the shown entry's list when it is
    /// the diver's own.
    void cleanList();
    void fillFrames();
    void scaleFrame(int frame);

    store::DataSource& m_source;
    store::DataLink m_link;
    std::array<QLabel*, kFrames> m_frames{};
    std::array<QImage, kFrames> m_images{};
    std::array<QString, kFrames> m_names{};
    QStringList m_lines;
    QScrollBar* m_scroll = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_download = nullptr;
    bool m_cleans = false;
    bool m_refreshing = false;
    bool m_cleanQueued = false;
};

/// The lines of a `Pictures` memo (CR LF or LF between them; a last line break ends no line).
QStringList pictureLines(const QString& memo);

} // namespace zaf::gui
