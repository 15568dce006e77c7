/*
 * Implements the large picture window and the two helpers that open it. openPictureViewer reuses
 * or makes one PictureViewer per top-level window, then open takes the names, shows the chosen
 * index, sizes the window to the picture and centres it. showIndex reads the image scaled to the
 * screen and makes the matching record current in Pictures_Table, which decides whether the title
 * and description can be edited. storeTexts writes them back before browsing and when the window
 * loses activation. deleteShown removes the picture, runs afterDelete to replay the tables' scroll
 * rules, and closes the window.
 */
#include "ui/pictures/picture_viewer.h"

#include "core/config_record.h"
#include "store/rules/data_form.h"
#include "store/engine/errors.h"
#include "store/field_names.h"
#include "store/rules/picture_files.h"
#include "store/engine/record_query.h"
#include "ui/application/slot_errors.h"
#include "ui/pictures/picture_commands.h"
#include "ui/pictures/picture_files.h"
#include "ui/widgets/text_entry_rules.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace zaf::gui {
namespace {

constexpr int kDescriptionHeight = 60;

QSize availableScreen(const QWidget* over)
{
    // Falls back to the primary screen, and to a fixed 1280x1024 when there is no screen at all.
    const QScreen* screen = over && over->screen() ? over->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : QSize(1280, 1024);
}

} // namespace

PictureViewer::PictureViewer(store::TData_Form& dataForm, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint), m_data(dataForm)
{
    setObjectName(QStringLiteral("PictureViewer"));
    setWindowTitle(QStringLiteral("ZAF Picture"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(7, 4, 7, 4);
    column->setSpacing(3);

    auto* top = new QHBoxLayout;
    m_title = new QLineEdit(this);
    m_title->setObjectName(QStringLiteral("PictureViewerTitle"));
    m_title->setMaxLength(40);
    installTextEntryRules(m_title, false);
    m_previous = new QPushButton(QStringLiteral("<"), this);
    m_previous->setObjectName(QStringLiteral("PictureViewerPrevious"));
    m_previous->setToolTip(tr("Previous picture"));
    m_next = new QPushButton(QStringLiteral(">"), this);
    m_next->setObjectName(QStringLiteral("PictureViewerNext"));
    m_next->setToolTip(tr("Next picture"));
    m_delete = new QPushButton(tr("Delete Picture"), this);
    m_delete->setObjectName(QStringLiteral("PictureViewerDelete"));
    for (QPushButton* b : {m_previous, m_next})
        b->setFixedWidth(28);
    top->addWidget(m_title, 1);
    top->addWidget(m_previous);
    top->addWidget(m_next);
    top->addWidget(m_delete);
    column->addLayout(top);

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("PictureViewerImage"));
    m_picture->setAlignment(Qt::AlignCenter);
    // Ignored keeps the pixmap from setting the window's size; fittedSize does that.
    m_picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_picture->setMinimumSize(64, 48);
    // The window handles the picture's double clicks, right and middle clicks, and resizes here.
    m_picture->installEventFilter(this);
    column->addWidget(m_picture, 1);

    m_description = new QPlainTextEdit(this);
    m_description->setObjectName(QStringLiteral("PictureViewerDescription"));
    m_description->setFixedHeight(kDescriptionHeight);
    installTextEntryRules(m_description, false);
    column->addWidget(m_description);

    connect(m_delete, &QPushButton::clicked, this, [this] { deleteShown(); });
    connect(m_previous, &QPushButton::clicked, this, [this] {
        // Texts are stored before moving, since showIndex overwrites both fields from the next
        // record; showIndex clamps, so the index cannot leave the list.
        storeTexts();
        showIndex(m_index - 1);
    });
    connect(m_next, &QPushButton::clicked, this, [this] {
        storeTexts();
        showIndex(m_index + 1);
    });
}

void PictureViewer::open(const QStringList& names, int index)
{
    m_names = names;
    showIndex(index);
    fitToPicture();
    // Sized to the picture, not to the controls' natural size: centred by hand.
    if (const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    // The viewer may be reused while hidden or behind other windows, so it is shown, raised and
    // activated each time.
    show();
    raise();
    activateWindow();
}

void PictureViewer::showIndex(int index)
{
    // An empty list leaves whatever was shown before.
    if (m_names.isEmpty())
        return;
    // Clamped into the list: with 3 names, 5 becomes 2 and -1 becomes 0.
    m_index = qBound(0, index, int(m_names.size()) - 1);
    const QString name = m_names[m_index];
    // Decoded to fit the screen: a 20-megapixel picture need not be read whole to be seen.
    m_image = readPicture(store::pictureFilePath(name), availableScreen(this));
    // A picture file can have no record; then the title is disabled and the description hidden.
    m_hasRecord = showPictureRecord(m_data, name);
    store::Table& pictures = m_data.Pictures_Table;
    // Only the user's own records are editable.
    const bool own = m_hasRecord && pictures[fld::OwnerName].asString() == config().userName;
    m_title->setText(m_hasRecord ? pictures[fld::Title].asString() : QString());
    m_description->setPlainText(m_hasRecord ? pictures[fld::Description].asString() : QString());
    m_title->setEnabled(m_hasRecord);
    m_title->setReadOnly(!own);
    m_description->setReadOnly(!own);
    m_description->setVisible(m_hasRecord);
    m_previous->setEnabled(m_index > 0);
    m_next->setEnabled(m_index + 1 < m_names.size());
    m_previous->setVisible(m_names.size() > 1);
    m_next->setVisible(m_names.size() > 1);
    scalePicture();
}

QSize PictureViewer::fittedSize(QSize available) const
{
    const QSize picture = m_image.isNull() ? QSize(320, 240) : m_image.size();
    // 33 pixels for the top row and margins, plus the description's height when it would show;
    // isVisibleTo works before the window itself is shown.
    const int extra = 33 + (m_description->isVisibleTo(this) ? kDescriptionHeight : 0);
    QSize size(picture.width() + 14, picture.height() + extra);
    // Example: a 2000x1500 picture with 1824x1026 available and extra 93 gives 2014x1593, too
    // large; the room is 1810x933, the picture scales to 1244x933, and the window becomes
    // 1258x1026.
    if (size.width() > available.width() || size.height() > available.height()) {
        // Too large for the screen: the picture keeps its proportions inside what is left.
        const QSize room(available.width() - 14, available.height() - extra);
        const QSize scaled = picture.scaled(room.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio);
        size = QSize(scaled.width() + 14, scaled.height() + extra);
    }
    return size;
}

void PictureViewer::fitToPicture()
{
    // The window is held to 95 percent of the screen's available area.
    resize(fittedSize(availableScreen(this) * 0.95));
}

void PictureViewer::scalePicture()
{
    if (m_image.isNull()) {
        m_picture->clear();
        return;
    }
    // The picture is stretched to the label; proportions hold only while the window keeps the size
    // fittedSize gave, and a double click restores it.
    m_picture->setPixmap(QPixmap::fromImage(
        m_image.scaled(m_picture->size().expandedTo(QSize(1, 1)), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

void PictureViewer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    scalePicture();
}

bool PictureViewer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_picture) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            fitToPicture();
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            const auto button = static_cast<QMouseEvent*>(event)->button();
            // A left click passes on; right or middle closes.
            if (button == Qt::RightButton || button == Qt::MiddleButton) {
                close();
                return true;
            }
        }
        if (event->type() == QEvent::Resize)
            scalePicture();
    }
    return QWidget::eventFilter(watched, event);
}

void PictureViewer::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The isVisible check keeps a window that is already hidden from storing and closing again.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow()) {
        storeTexts();
        close();
    }
}

void PictureViewer::storeTexts()
{
    // Nothing is stored without a record, for another user's record, or when the shown record can
    // no longer be made current.
    if (!m_hasRecord || m_title->isReadOnly() || !showPictureRecord(m_data, shownName()))
        return;
    store::Table& pictures = m_data.Pictures_Table;
    const bool changed = pictures[fld::Title].asString() != m_title->text() ||
                         pictures[fld::Description].asString() != m_description->toPlainText();
    // Unchanged texts cause no write.
    if (!changed)
        return;
    try {
        pictures.edit();
        // An emptied title is refused by the table; the picture keeps the one it had.
        if (!m_title->text().trimmed().isEmpty())
            pictures[fld::Title].setAsString(m_title->text());
        // The description is always written, even when empty.
        pictures[fld::Description].setAsString(m_description->toPlainText());
        pictures.post();
    } catch (const store::DatabaseError&) {
        // A failed post is cancelled; the typed texts stay in the fields.
        if (pictures.isEditing())
            pictures.cancel();
    }
}

void PictureViewer::deleteShown()
{
    deletePicture(m_data, shownName());
    // Any later storeTexts then writes nothing for the deleted picture.
    m_hasRecord = false;
    if (afterDelete)
        afterDelete();
    Q_EMIT pictureDeleted();
    close();
}

PictureViewer& openPictureViewer(store::TData_Form& data, QWidget* from, const QStringList& names, int index)
{
    QWidget* window = from ? from->window() : nullptr;
    // One viewer per top-level window, found as its direct child by name; with no `from` there is
    // no window, and a new parentless viewer is made each call.
    auto* viewer = window ? window->findChild<PictureViewer*>(QStringLiteral("PictureViewer"), Qt::FindDirectChildrenOnly)
                          : nullptr;
    if (!viewer) {
        viewer = new PictureViewer(data, window);
        // Captures the data form by reference, so it must outlive the viewer.
        viewer->afterDelete = [&data] {
            // Each open table's scroll rule runs again so the pages drop the deleted picture.
            for (store::Table* table : {&data.DiveLog_Table, &data.Divers_Table, &data.Equipment_Table,
                                        &data.Pictures_Table})
                if (table->isOpen() && table->onAfterScroll)
                    table->onAfterScroll(*table);
        };
    }
    viewer->open(names, index);
    return *viewer;
}

void openShownPictures(store::TData_Form& data, QWidget* from)
{
    store::Table& pictures = data.Pictures_Table;
    if (!pictures.isOpen() || pictures.isEmpty())
        return;
    // The viewer browses the pictures in the table's order, from the one shown.
    QStringList names;
    runReported([&] {
        // Reads every FileName under the table's filter, in the table's order.
        store::RecordQuery query(pictures, pictures.filter());
        store::RecordQuery::RowReader rows = query.rows({fld::FileName});
        while (rows.next())
            names.append(rows.value(0).toString());
    });
    const QString shown = pictures[fld::FileName].asString();
    // When the query fails or the current name is not in the results, only that one picture is
    // browsed, at index 0.
    if (!names.contains(shown))
        names = QStringList{shown};
    openPictureViewer(data, from, names, int(names.indexOf(shown)));
}

} // namespace zaf::gui
