#pragma once

#include <QLabel>
#include <QPixmap>
#include <QString>

namespace zaf::gui {

/// A picture area: shows a file scaled into its box, keeping the picture's proportions.
class PictureFrame : public QLabel {
    Q_OBJECT
public:
    explicit PictureFrame(QWidget* parent = nullptr);

    /// Shows the file; an empty path or a file that does not load leaves the frame empty.
    /// Returns whether the picture loaded.
    bool load(const QString& filePath);
    /// The path of the picture shown; empty when none is.
    QString shownFile() const { return m_file; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rescale();

    QString m_file;
    QPixmap m_picture;
};

} // namespace zaf::gui
