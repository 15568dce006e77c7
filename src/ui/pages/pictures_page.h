#pragma once

#include "ui/pages/record_page.h"

class QPushButton;

namespace zaf::store {
class TData_Form;
}

namespace zaf::gui {

class PicturePanel;

/// The "Pictures" page: the shown picture record (title, where and when, description) beside
/// its picture, "Add Picture", and "Add to Screen Saver" (the window's button, placed here).
/// A double click on the picture or on a row of the table view shows the picture large.
class PicturesPage : public RecordPage {
    Q_OBJECT
public:
    PicturesPage(store::TData_Form& dataForm, QPushButton* screenSaverButton, QWidget* parent = nullptr);
    ~PicturesPage() override;

    bool showPicture(const QString& filePath) override;
    void setPictureAction(PictureAction action) override;
    /// Shows the current picture record.
    void enterPage() override;

    PicturePanel* picturePanel() const { return m_panel; }
    QPushButton* addButton() const { return m_add; }
    /// "Add Picture": a new picture of the diver's, then the title to type.
    void addPictureCommand();

private:
    void openViewer();

    store::TData_Form& m_data;
    PicturePanel* m_panel = nullptr;
    QPushButton* m_add = nullptr;
    QWidget* m_title = nullptr;
};

} // namespace zaf::gui
