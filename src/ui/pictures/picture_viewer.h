#pragma once

#include <QImage>
#include <functional>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zaf::store {
class TData_Form;
}

namespace zaf::gui {

/// The "ZAF Picture" window: one picture stretched over the window, its record's title above
/// its description, and "Delete Picture". It opens sized to the picture (within the screen)
/// and centred; a double click on the picture sizes it again, a right or middle click closes
/// it, and so does losing the focus, after the title and description typed are stored.
/// "Next" and "Previous" browse the pictures of the list it was opened from.
class PictureViewer : public QWidget {
    Q_OBJECT
public:
    explicit PictureViewer(store::TData_Form& dataForm, QWidget* parent = nullptr);

    /// Shows the picture `names[index]` (stored names, as records keep them).
    void open(const QStringList& names, int index);
    /// The stored name of the picture shown.
    QString shownName() const { return m_names.value(m_index); }
    /// The window's size for the picture as shown: picture + 14 wide, + 33 high and the
    /// description's height, held within `available`.
    QSize fittedSize(QSize available) const;

    /// After "Delete Picture": the pages show what is left.
    std::function<void()> afterDelete;

Q_SIGNALS:
    /// The picture shown was deleted (record and file).
    void pictureDeleted();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showIndex(int index);
    void fitToPicture();
    void storeTexts();
    void deleteShown();
    void scalePicture();

    store::TData_Form& m_data;
    QStringList m_names;
    int m_index = 0;
    bool m_hasRecord = false;
    QImage m_image;
    QLineEdit* m_title = nullptr;
    QLabel* m_picture = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
};

/// Opens the window's one picture viewer (made on first use, kept hidden between uses) on
/// `names[index]`. After a delete, the pages that show pictures show what is left.
PictureViewer& openPictureViewer(store::TData_Form& data, QWidget* from, const QStringList& names, int index);

/// Opens the viewer on the picture table's current record, browsing the records the table
/// shows (its filter and order); nothing with no record.
void openShownPictures(store::TData_Form& data, QWidget* from);

} // namespace zaf::gui
