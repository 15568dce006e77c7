#pragma once

#include "core/view_state.h"

#include <QWidget>
#include <functional>

class QHBoxLayout;
class QPushButton;

namespace zaf::store {
class TData_Form;
class Table;
}

namespace zaf::gui {

class PictureFrame;

/// A record's picture area: the frame, the "Add Picture" and "Download Picture" buttons the
/// record rules offer when no picture shows, and the frame's context menu ("Load from File",
/// "Delete Picture", and the clipboard and file items, which are disabled). A double click
/// on a shown picture asks for the large view.
class PicturePanel : public QWidget {
    Q_OBJECT
public:
    /// The frame is named `frameName`, "Add Picture" "<frameName>Add" and "Download Picture"
    /// `downloadName`, the name the file transfers know the page's button by.
    PicturePanel(const QString& frameName, const QString& downloadName, QWidget* parent = nullptr);

    PictureFrame* frame() const { return m_frame; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* downloadButton() const { return m_download; }

    /// Shows a picture file (empty clears); false when it does not load.
    bool showPicture(const QString& filePath);
    /// Which button shows.
    void setPictureAction(PictureAction action);
    /// A further button of the page's own, in the row under the frame.
    QPushButton* addCommand(const QString& text, const QString& name);

    std::function<void()> addRequested;      ///< "Add Picture"
    std::function<void()> loadRequested;     ///< "Load from File"
    std::function<void()> deleteRequested;   ///< "Delete Picture"
    std::function<void()> openRequested;     ///< double click on the shown picture

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showMenu(const QPoint& at);

    PictureFrame* m_frame = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_download = nullptr;
    QHBoxLayout* m_buttons = nullptr;
};

/// Gives the panel of a record with one picture (a diver, a piece of equipment) its
/// commands: "Add Picture" adds one and attaches it by `attach`; "Load from File", "Delete
/// Picture" and the large view act on the picture record named by the record's `Picture`.
void wireRecordPicture(PicturePanel& panel, store::TData_Form& data, store::Table& record,
                       void (*attach)(store::TData_Form&, const QString&));

/// Gives the panel of a record whose pictures are the picture records that name it (a dive
/// site, a trip) its commands: "Add Picture" adds one and attaches it by `attach`; "Load
/// from File", "Delete Picture" and the large view act on the picture shown, the current
/// record of the picture table as the record's scroll rule filtered it.
void wireListedPictures(PicturePanel& panel, store::TData_Form& data, store::Table& record,
                        void (*attach)(store::TData_Form&, const QString&));

/// The picture panel of a dive site or a trip, wired by wireListedPictures: "Add Picture"
/// always offered, and "Find more Pictures" ("<frameName>FindMore"), which the server
/// search answers, disabled until then.
PicturePanel* listedPicturePanel(const QString& frameName, store::TData_Form& data, store::Table& record,
                                 void (*attach)(store::TData_Form&, const QString&), QWidget* parent);

} // namespace zaf::gui
