/*
 * Builds the Pictures record page: text fields in columns 0 and 1, the picture panel over rows 0
 * to 3 of columns 2 and 3, and a button row below them. "Add Picture", the panel's own add, load,
 * delete and open requests, and a double click on a table row all lead to a small set of commands.
 * Each load, delete or add runs inside runReported. The screen saver button is optional and is
 * moved onto this page. enterPage reruns the pictures table's scroll rule.
 */
#include "ui/pages/pictures_page.h"

#include "calc/dive_time_rules.h"
#include "core/ui.h"
#include "store/rules/data_form.h"
#include "ui/application/slot_errors.h"
#include "ui/pages/linked_records.h"
#include "ui/pages/page_pieces.h"
#include "ui/pictures/picture_commands.h"
#include "ui/pictures/picture_panel.h"
#include "ui/pictures/picture_viewer.h"
#include "ui/pictures/screen_saver_caption.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace zaf::gui {

PicturesPage::PicturesPage(store::TData_Form& dataForm, QPushButton* screenSaverButton, QWidget* parent)
    : RecordPage(Page::Pictures, dataForm.Pictures_DataSource, QStringLiteral("PicturesNavigator"), parent),
      m_data(dataForm)
{
    setObjectName(QStringLiteral("PicturesPage"));
    FieldForm form(this->form(), binder(), QStringLiteral("Pictures"));
    m_title = form.text(fld::Title, QStringLiteral("Title"), 0, 0, 2);
    form.text(fld::Location, QStringLiteral("Location"), 1, 0);
    form.text(fld::DiveSite, QStringLiteral("Dive Site"), 1, 1);
    // A double click on Dive Site goes to the named site's record.
    installRecordLinks(*this, dataForm, {{fld::DiveSite, LinkedTable::DiveSites}});
    auto* when = form.text(fld::DateTime, QStringLiteral("Date / Time"), 2, 0);
    when->setToolTip(QStringLiteral("Dbl Click to pick a date"));
    binder().onDoubleClick(fld::DateTime, [this] { calc::pickDateTime(table(), fld::DateTime); });
    form.text(fld::VFLabel, QStringLiteral("Label"), 2, 1);
    form.memo(fld::Description, QStringLiteral("Description"), 3, 0, 1, 2);
    // With spans 1 and 1, the owner name takes column 0, the e-mail column 1, and "Copy on Server"
    // column 2.
    addOwnerRow(form, 4, 1, 1);

    m_panel = new PicturePanel(QStringLiteral("PicturesPicture"), QStringLiteral("Button26"), this->form());
    // The frame keeps at least 320 by 240 pixels however narrow the page gets.
    m_panel->frame()->setMinimumSize(320, 240);
    // The panel spans rows 0 to 3 in columns 2 and 3, beside every field row except the owner row.
    form.grid()->addWidget(m_panel, 0, 2, 4, 2);
    // Row 3 holds the Description memo, so extra height goes to it and to the panel.
    form.grid()->setRowStretch(3, 1);
    evenColumns(form, 4);
    addCaptions(form.captions());

    auto* buttons = new QHBoxLayout;
    m_add = new QPushButton(tr("Add Picture"), this->form());
    m_add->setObjectName(QStringLiteral("PicturesAddPicture"));
    buttons->addWidget(m_add);
    // A null button is allowed; then the row holds only "Add Picture".
    if (screenSaverButton) {
        // The button is moved onto this page's form and enabled here.
        screenSaverButton->setParent(this->form());
        screenSaverButton->setEnabled(true);
        buttons->addWidget(screenSaverButton);
        connect(screenSaverButton, &QPushButton::clicked, this, [this] {
            runReported([this] {
                // Pending edits are stored before the table's record is handed to
                // addToScreenSaver.
                storePending();
                addToScreenSaver(table());
            });
        });
    }
    buttons->addStretch(1);
    // The button row spans all four columns of row 5, under the owner row.
    form.grid()->addLayout(buttons, 5, 0, 1, 4);

    connect(m_add, &QPushButton::clicked, this, [this] { addPictureCommand(); });
    // The panel's own add request runs the same command as the button.
    m_panel->addRequested = [this] { addPictureCommand(); };
    m_panel->loadRequested = [this] { runReported([this] { loadPictureFromFile(m_data); }); };
    m_panel->deleteRequested = [this] { runReported([this] { deleteCurrentPicture(m_data); }); };
    m_panel->openRequested = [this] { openViewer(); };
    // The row number is not used; the viewer opens on the shown pictures.
    connect(tableView(), &TableGrid::rowDoubleClicked, this, [this](int) { openViewer(); });
}

PicturesPage::~PicturesPage() = default;

bool PicturesPage::showPicture(const QString& filePath)
{
    return m_panel->showPicture(filePath);
}

void PicturesPage::setPictureAction(PictureAction action)
{
    // This page offers "Add Picture" always; only the download is the rules' to offer.
    m_panel->setPictureAction(action == PictureAction::DownloadPicture ? action : PictureAction::None);
}

void PicturesPage::enterPage()
{
    store::Table& pictures = table();
    // The scroll rule runs only when the table is open and a rule is set.
    if (pictures.isOpen() && pictures.onAfterScroll)
        pictures.onAfterScroll(pictures);
}

void PicturesPage::addPictureCommand()
{
    runReported([this] {
        storePending();
        // The title gets the focus only when addPicture returns true.
        if (addPicture(m_data))
            m_title->setFocus(Qt::OtherFocusReason);
    });
}

void PicturesPage::openViewer()
{
    openShownPictures(m_data, this);
}

} // namespace zaf::gui
