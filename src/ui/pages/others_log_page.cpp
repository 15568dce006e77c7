/*
 * Builds the Others' Logs page from the shared DiveLogForm layout, under the OthersLog names and
 * bound to OthersLog_DataSource. The constructor hides "Copy Record" and forwards its click as
 * copyRecordRequested. It also checks the oxygen field as it changes, installs the dive-log links,
 * opens a picture viewer from the strip, and adds a dive list with deleting turned off. A data
 * link recomputes the surface interval on every data change. The other methods pass unit captions,
 * interval boxes and picture scrolling to the form; setControlShown handles "Copy Record" and the
 * graph button itself.
 */
#include "ui/pages/others_log_page.h"

#include "calc/dive_time_rules.h"
#include "store/rules/data_form.h"
#include "ui/widgets/bound_widgets.h"
#include "ui/pages/dive_list.h"
#include "ui/pages/dive_log_form.h"
#include "ui/pages/linked_records.h"
#include "ui/widgets/memo_enlargement.h"
#include "ui/pictures/picture_strip.h"
#include "ui/pictures/picture_viewer.h"

#include <QLineEdit>
#include <QPushButton>

namespace zaf::gui {

namespace {

// These are the object names the shared dive-log form is built with, in the order DiveLogFormNames
// expects them.
const DiveLogFormNames kNames{QStringLiteral("OthersLog"), QStringLiteral("OthersLog_DiverName"),
                              QStringLiteral("OthersLogSubPages"), QStringLiteral("Others"),
                              QStringLiteral("Button20")};

} // namespace

OthersLogPage::OthersLogPage(store::TData_Form& dataForm, QWidget* parent)
    : RecordPage(Page::OthersLogs, dataForm.OthersLog_DataSource, QStringLiteral("OthersLogNavigator"), parent),
      m_data(dataForm)
{
    setObjectName(QStringLiteral("OthersLogPage"));
    m_form = new DiveLogForm(*this, kNames, nullptr);
    addCaptions(m_form->captions());

    // The button stays hidden until setControlShown(PageControl::CopyRecord, true).
    m_form->copyRecordButton()->hide();
    connect(m_form->copyRecordButton(), &QPushButton::clicked, this, &OthersLogPage::copyRecordRequested);
    // The captions are applied only when unitCaptions returns a value.
    if (const auto captions = unitCaptions(QStringLiteral("0")))
        m_form->setUnitCaptions(*captions);
    // The unit buttons only tell the units of another diver's entry: they convert nothing.

    auto* oxygen = qobject_cast<QLineEdit*>(m_form->field(fld::O2pp));
    // The warning is rechecked on each text change of O2pp.
    binder().onTextChanged(fld::O2pp, [oxygen] { DiveLogForm::showOxygenWarning(oxygen); });

    m_form->commentsEnlargement()->followDoubleClicks();
    installRecordLinks(*this, dataForm, diveLogLinks(true));

    // Another diver's pictures are shown large as the diver's own are; the viewer browses
    // the entry's list from the picture chosen.
    PictureStrip* strip = m_form->pictureStrip();
    connect(strip, &PictureStrip::openRequested, this, [this, strip](const QString& name) {
        // The list is read from the entry shown at click time. indexOf gives -1 when the chosen
        // name is not in it, and that value is passed on as it is.
        const QStringList lines = pictureLines(m_data.OthersLog_Table[fld::Pictures].asString());
        PictureViewer& viewer = openPictureViewer(m_data, this, lines, int(lines.indexOf(name)));
        // UniqueConnection keeps a viewer that is opened again from refreshing the strip twice for
        // one deletion.
        connect(&viewer, &PictureViewer::pictureDeleted, strip, &PictureStrip::refresh, Qt::UniqueConnection);
    });

    // Other divers' dives are read here, never deleted.
    installDiveList(*this, dataForm, dataForm.OthersLog_DataSource, QStringLiteral("OthersLogList"),
                    QStringLiteral("Others' Logs List"))
        ->setDeleteEnabled(false);

    // The changed field is ignored: the interval is recomputed from the table's current entry.
    m_intervalLink.onDataChange = [this](store::Field*) {
        calc::showSurfaceInterval(Page::OthersLogs, m_data.OthersLog_Table);
    };
    // The callback is set before the link is attached.
    m_intervalLink.attach(&dataForm.OthersLog_DataSource);
}

OthersLogPage::~OthersLogPage() = default;

void OthersLogPage::setUnitCaptions(const UnitCaptions& captions)
{
    m_form->setUnitCaptions(captions);
}

void OthersLogPage::setControlShown(PageControl control, bool shown)
{
    switch (control) {
    case PageControl::CopyRecord:
        m_form->copyRecordButton()->setVisible(shown);
        break;
    case PageControl::Graph:
        // The graph button is looked up by object name at each call; when it is not found, nothing
        // happens.
        if (auto* graph = findChild<QPushButton*>(QStringLiteral("Button44")))
            graph->setVisible(shown);
        break;
    default:
        RecordPage::setControlShown(control, shown);
        break;
    }
}

SurfaceIntervalBoxes OthersLogPage::surfaceIntervalBoxes() const
{
    return m_form->surfaceIntervalBoxes();
}

void OthersLogPage::setSurfaceIntervalBoxes(const SurfaceIntervalBoxes& boxes)
{
    m_form->setSurfaceIntervalBoxes(boxes);
}

void OthersLogPage::resetPictureScroll()
{
    m_form->pictureStrip()->resetScroll();
}

void OthersLogPage::enterPage()
{
    store::Table& others = m_data.OthersLog_Table;
    // The scroll rule runs only when the table is open and a rule is set.
    if (others.isOpen() && others.onAfterScroll)
        others.onAfterScroll(others);
}

} // namespace zaf::gui
