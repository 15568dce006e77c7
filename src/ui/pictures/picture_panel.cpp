/*
 * Builds a record page's picture panel and connects its commands to the picture store. The
 * constructor puts a PictureFrame above a button row, and an event filter on the frame turns a
 * context menu into showMenu and a double click into openRequested. The four std::function members
 * are set by wireCommands, which wireRecordPicture and wireListedPictures call, each with its own
 * way of picking the picture record and opening the large view. listedPicturePanel makes and wires
 * a panel for a record with many pictures. Add, load and delete run through runReported, and the
 * record's scroll rule is replayed so the page shows the result.
 */
#include "ui/pictures/picture_panel.h"

#include "store/rules/data_form.h"
#include "store/field_names.h"
#include "ui/application/slot_errors.h"
#include "ui/pictures/picture_frame.h"
#include "ui/pictures/picture_commands.h"
#include "ui/pictures/picture_viewer.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace zaf::gui {

PicturePanel::PicturePanel(const QString& frameName, const QString& downloadName, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(4);
    m_frame = new PictureFrame(this);
    m_frame->setObjectName(frameName);
    m_frame->setContextMenuPolicy(Qt::DefaultContextMenu);
    // The panel, not a frame subclass, handles the frame's context menu and double click, in
    // eventFilter.
    m_frame->installEventFilter(this);
    // Stretch 1 gives the frame all spare height; the button row keeps its natural height.
    column->addWidget(m_frame, 1);
    // Kept so addCommand can add buttons later; the row ends in the stretch added below, which
    // keeps buttons to the left.
    auto* row = m_buttons = new QHBoxLayout;
    m_add = new QPushButton(tr("Add Picture"), this);
    m_add->setObjectName(frameName + QStringLiteral("Add"));
    m_download = new QPushButton(tr("Download Picture"), this);
    m_download->setObjectName(downloadName);
    // Both start hidden; setPictureAction decides which one, if either, shows.
    m_add->hide();
    m_download->hide();
    row->addWidget(m_add);
    row->addWidget(m_download);
    row->addStretch(1);
    column->addLayout(row);
    // The callback is read at click time, so it may be set after construction; while unset, a
    // click does nothing.
    connect(m_add, &QPushButton::clicked, this, [this] {
        if (addRequested)
            addRequested();
    });
}

bool PicturePanel::showPicture(const QString& filePath)
{
    return m_frame->load(filePath);
}

void PicturePanel::setPictureAction(PictureAction action)
{
    // Any action other than these two hides both buttons.
    m_add->setVisible(action == PictureAction::AddPicture);
    // The file transfers answer a press of "Download Picture"; they find it by its name.
    m_download->setVisible(action == PictureAction::DownloadPicture);
}

QPushButton* PicturePanel::addCommand(const QString& text, const QString& name)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(name);
    // The stretch is always the last item, so count() - 1 is its index: with Add, Download and the
    // stretch (count 3), the new button goes in at 2.
    m_buttons->insertWidget(m_buttons->count() - 1, button); // before the stretch
    return button;
}

bool PicturePanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_frame) {
        if (event->type() == QEvent::ContextMenu) {
            showMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
            // Consumed so the frame's own context menu handling does not also run.
            return true;
        }
        // A double click passes on to the base when no picture shows or no handler is set.
        if (event->type() == QEvent::MouseButtonDblClick && !m_frame->shownFile().isEmpty() && openRequested) {
            openRequested();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PicturePanel::showMenu(const QPoint& at)
{
    // exec blocks until an item is chosen or the menu is dismissed; a dismissal returns null,
    // which matches neither action.
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("PictureMenu"));
    QAction* load = menu.addAction(tr("Load from File"));
    QAction* remove = menu.addAction(tr("Delete Picture"));
    menu.addSeparator();
    // Disabled items can never be the chosen action.
    for (const QString& text : {tr("Copy to Clipboard"), tr("Paste from Clipboard"), tr("Save to File")})
        menu.addAction(text)->setEnabled(false);
    QAction* chosen = menu.exec(at);
    if (chosen == load && loadRequested)
        loadRequested();
    else if (chosen == remove && deleteRequested)
        deleteRequested();
}

namespace {

using Attach = void (*)(store::TData_Form&, const QString&);

/// Gives the panel its commands. `pick` makes the picture they act on the current picture
/// record (false when there is none); `open` shows it large.
void wireCommands(PicturePanel& panel, store::TData_Form& data, store::Table& record, Attach attach,
                  std::function<bool()> pick, std::function<void()> open)
{
    // Captured as raw pointers: the data form and the record must outlive the panel's callbacks.
    store::TData_Form* d = &data;
    store::Table* r = &record;
    // The record's scroll rule shows its picture again, and for a site or a trip filters the
    // picture table down to its pictures again.
    auto rescroll = [r] {
        if (r->isOpen() && r->onAfterScroll)
            r->onAfterScroll(*r);
    };
    panel.addRequested = [d, r, attach, rescroll] {
        runReported([d, r, attach, rescroll] {
            // Only an open record with a current row gets a picture.
            if (!r->isOpen() || r->isEmpty())
                return;
            // A filter left by a site or a trip must not hide the new record while it is filled.
            d->Pictures_Table.clearFilter();
            // With a name, attach links the new picture to the record; without one, rescroll puts
            // back the filter cleared above.
            if (const std::optional<QString> name = addPicture(*d))
                attach(*d, *name);
            else
                rescroll();
        });
    };
    panel.loadRequested = [d, pick, rescroll] {
        runReported([d, pick, rescroll] {
            // pick runs first and short-circuits, so nothing loads without a current picture
            // record; the page refreshes only when the load reports success.
            if (pick() && loadPictureFromFile(*d))
                rescroll();
        });
    };
    panel.deleteRequested = [d, pick, rescroll] {
        runReported([d, pick, rescroll] {
            if (!pick())
                return;
            // Reached only when pick made a picture record current.
            deleteCurrentPicture(*d);
            rescroll();
        });
    };
    panel.openRequested = std::move(open);
}

} // namespace

void wireRecordPicture(PicturePanel& panel, store::TData_Form& data, store::Table& record, Attach attach)
{
    store::TData_Form* d = &data;
    store::Table* r = &record;
    PicturePanel* p = &panel;
    // The picture record is the one named by the record's Picture field, and the large view shows
    // just that name at index 0.
    wireCommands(
        panel, data, record, attach, [d, r] { return showPictureRecord(*d, (*r)[fld::Picture].asString()); },
        [d, r, p] { openPictureViewer(*d, p, {(*r)[fld::Picture].asString()}, 0); });
}

void wireListedPictures(PicturePanel& panel, store::TData_Form& data, store::Table& record, Attach attach)
{
    store::TData_Form* d = &data;
    PicturePanel* p = &panel;
    // The picture table's current row is already the shown picture, so picking only checks that
    // one exists.
    wireCommands(
        panel, data, record, attach, [d] { return d->Pictures_Table.isOpen() && !d->Pictures_Table.isEmpty(); },
        [d, p] { openShownPictures(*d, p); });
}

PicturePanel* listedPicturePanel(const QString& frameName, store::TData_Form& data, store::Table& record,
                                 void (*attach)(store::TData_Form&, const QString&), QWidget* parent)
{
    // The download button's name is derived from the frame's name.
    auto* panel = new PicturePanel(frameName, frameName + QStringLiteral("Download"), parent);
    wireListedPictures(*panel, data, record, attach);
    // A site or a trip takes any number of pictures, so adding one is always offered.
    panel->setPictureAction(PictureAction::AddPicture);
    // Added disabled; the panel itself never enables it.
    panel->addCommand(PicturePanel::tr("Find more Pictures"), frameName + QStringLiteral("FindMore"))->setEnabled(false);
    return panel;
}

} // namespace zaf::gui
