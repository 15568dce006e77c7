/*
 * Shows a dive log entry's Pictures memo as six thumbnail frames paged by a horizontal scroll bar,
 * and can prune lines whose files are gone. A DataLink on the source calls refresh when the
 * Pictures field or a null field is reported as changed. refresh splits the memo with pictureLines
 * into m_lines, resets the scroll bar only when the list differs, and fillFrames loads each
 * visible line's thumbnail from ThumbnailCache into m_images and m_names. scaleFrame fits each
 * image to its label on every resize. With cleaning on, refresh queues cleanList, which rewrites
 * and posts the memo while m_refreshing keeps refresh from re-entering.
 */
#include "ui/pictures/picture_strip.h"

#include "core/config_record.h"
#include "store/engine/errors.h"
#include "store/field_names.h"
#include "store/rules/picture_files.h"
#include "store/engine/table.h"
#include "ui/pictures/thumbnail_cache.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace zaf::gui {
namespace {

/// The size a strip picture is scaled to once; frames show it smaller or at that size.
constexpr QSize kThumbnailBound(480, 360);

} // namespace

// CR LF becomes LF and one trailing LF is dropped, so "a\r\nb\r\n" gives ["a", "b"]; an empty memo
// gives an empty list, not [""]; inner blank lines stay as empty entries.
QStringList pictureLines(const QString& memo)
{
    QString text = memo;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

PictureStrip::PictureStrip(store::DataSource& source, const QString& prefix, QWidget* parent)
    : QWidget(parent), m_source(source)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(4);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    for (int i = 0; i < kFrames; ++i) {
        auto* frame = new QLabel(this);
        frame->setObjectName(QStringLiteral("PictureFrame%1").arg(i + 1));
        frame->setFrameShape(QFrame::StyledPanel);
        frame->setFrameShadow(QFrame::Sunken);
        frame->setMinimumSize(40, 40);
        frame->setAlignment(Qt::AlignCenter);
        // Ignored lets the frames share the row equally and keeps a scaled pixmap from growing the
        // layout.
        frame->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        frame->setToolTip(tr("Double click to see the picture large"));
        // The strip catches each frame's double clicks and resizes.
        frame->installEventFilter(this);
        m_frames[std::size_t(i)] = frame;
        row->addWidget(frame, 1);
    }
    column->addLayout(row, 1);

    m_scroll = new QScrollBar(Qt::Horizontal, this);
    m_scroll->setObjectName(prefix + QStringLiteral("PictureScroll"));
    // No positions until a list is read.
    m_scroll->setRange(0, 0);
    column->addWidget(m_scroll);

    auto* buttons = new QHBoxLayout;
    m_add = new QPushButton(tr("Add Picture"), this);
    m_add->setObjectName(prefix + QStringLiteral("AddPicture"));
    m_add->hide();
    m_download = new QPushButton(tr("Download Pictures"), this);
    // The file transfers find "Download Pictures" of both log pages by this one name.
    m_download->setObjectName(QStringLiteral("Button32"));
    m_download->hide();
    buttons->addWidget(m_add);
    buttons->addWidget(m_download);
    buttons->addStretch(1);
    column->addLayout(buttons);

    connect(m_add, &QPushButton::clicked, this, &PictureStrip::addRequested);
    // Scrolling refills all six frames starting from the new value.
    connect(m_scroll, &QScrollBar::valueChanged, this, [this] { fillFrames(); });
    m_link.onDataChange = [this](store::Field* changed) {
        // A null field counts as a change to everything; otherwise only Pictures, compared
        // case-insensitively, triggers a refresh.
        if (!changed || changed->name().compare(QLatin1String(fld::Pictures.text), Qt::CaseInsensitive) == 0)
            refresh();
    };
    m_link.attach(&source);
}

void PictureStrip::setAddVisible(bool visible)
{
    m_add->setVisible(visible);
}

void PictureStrip::resetScroll()
{
    m_scroll->setValue(0);
}

void PictureStrip::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // refresh is skipped while hidden, so showing the strip reads the list again and starts at the
    // first picture.
    resetScroll();
    refresh();
}

void PictureStrip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Each frame is rescaled to its current contents rect.
    for (int i = 0; i < kFrames; ++i)
        scaleFrame(i);
}

bool PictureStrip::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int i = 0; i < kFrames; ++i) {
            // An empty name means the frame has no image, so a double click on it passes on.
            if (watched == m_frames[std::size_t(i)] && !m_names[std::size_t(i)].isEmpty()) {
                Q_EMIT openRequested(m_names[std::size_t(i)]);
                return true;
            }
        }
    } else if (event->type() == QEvent::Resize) {
        for (int i = 0; i < kFrames; ++i)
            if (watched == m_frames[std::size_t(i)])
                scaleFrame(i);
    }
    return QWidget::eventFilter(watched, event);
}

void PictureStrip::refresh()
{
    // Only a strip that shows reads the list: a walk over the log shows none of it.
    if (m_refreshing || !isVisible())
        return;
    // Restored on every return path.
    const QScopedValueRollback<bool> busy(m_refreshing, true);
    store::Table* table = m_source.table();
    // Without a current row the list is empty, which clears every frame.
    const bool readable = table && table->isOpen() && !table->isEmpty();
    const QStringList lines = readable ? pictureLines((*table)[fld::Pictures].asString()) : QStringList();
    if (lines != m_lines) {
        m_lines = lines;
        // Blocked so setValue does not refill through valueChanged; fillFrames runs once below.
        const QSignalBlocker quiet(m_scroll);
        m_scroll->setRange(0, int(m_lines.size()));
        m_scroll->setValue(0);
    }
    fillFrames();
    // The list is cleaned once the table has finished telling of the move or change that
    // brought the strip here; a post from inside that would run into the table's own work.
    if (m_cleans && readable && !m_cleanQueued) {
        // At most one clean is pending at a time.
        m_cleanQueued = true;
        QMetaObject::invokeMethod(this, [this] { cleanList(); }, Qt::QueuedConnection);
    }
}

void PictureStrip::fillFrames()
{
    bool missing = false;
    for (int i = 0; i < kFrames; ++i) {
        // value() gives an empty string past the end, so frames beyond the list stay empty.
        const QString line = m_lines.value(m_scroll->value() + i).trimmed();
        QImage image;
        if (!line.isEmpty()) {
            image = ThumbnailCache::shared().thumbnail(store::pictureFilePath(line), kThumbnailBound);
            // A line whose thumbnail does not load counts as missing.
            missing = missing || image.isNull();
        }
        // A name is kept only with an image, so shownNames and double clicks see "" for a frame
        // that failed.
        m_names[std::size_t(i)] = image.isNull() ? QString() : line;
        m_images[std::size_t(i)] = image;
        scaleFrame(i);
    }
    // The server has the pictures this computer lacks; fetching them is the transfer's work.
    m_download->setVisible(missing && config().enableInternet);
}

void PictureStrip::scaleFrame(int frame)
{
    QLabel* label = m_frames[std::size_t(frame)];
    const QImage& image = m_images[std::size_t(frame)];
    if (image.isNull()) {
        label->clear();
        return;
    }
    // A label not laid out yet could report an empty rect; 1x1 keeps the scale valid.
    const QSize room = label->contentsRect().size().expandedTo(QSize(1, 1));
    // boundedTo never enlarges: a 480x360 image in a 200x200 room fits into 200x200, and keeping
    // the ratio gives 200x150.
    const QSize fit = image.size().boundedTo(room);
    label->setPixmap(QPixmap::fromImage(image.scaled(image.size().scaled(fit, Qt::KeepAspectRatio),
                                                      Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

void PictureStrip::cleanList()
{
    // Cleared first so a later refresh can queue again.
    m_cleanQueued = false;
    store::Table* shown = m_source.table();
    // Checked again because the call runs later: the table may have moved, closed or emptied, or
    // the strip been hidden. Only the user's own entries are cleaned.
    if (!shown || !shown->isOpen() || shown->isEmpty() || !isVisible() ||
        (*shown)[fld::OwnerName].asString() != config().userName)
        return;
    const QStringList lines = pictureLines((*shown)[fld::Pictures].asString());
    QStringList kept;
    bool fileGone = false;
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        // The file is looked up by the trimmed name, but the line is kept as written.
        if (!store::pictureFileExists(line.trimmed())) {
            fileGone = true;
            continue;
        }
        kept.append(line);
    }
    // Blank lines alone are not worth a write; they go with the next picture that does.
    if (!fileGone)
        return;
    store::Table& table = *shown;
    // The post reports a data change; the flag keeps that from re-entering refresh while the list
    // is rewritten.
    const QScopedValueRollback<bool> busy(m_refreshing, true);
    try {
        // An entry already being edited is not put into edit again.
        if (!table.isEditing())
            table.edit();
        // Written back CR LF terminated: ["a", "b"] is stored as "a\r\nb\r\n"; an empty list
        // stores an empty string.
        table[fld::Pictures].setAsString(kept.isEmpty() ? QString() : kept.join(QLatin1String("\r\n")) + QLatin1String("\r\n"));
        table.post();
    } catch (const store::DatabaseError&) {
        // A failed write is cancelled so the table is not left in edit mode.
        if (table.isEditing())
            table.cancel();
    }
    // The frames now show the kept list from its start.
    m_lines = kept;
    const QSignalBlocker quiet(m_scroll);
    m_scroll->setRange(0, int(m_lines.size()));
    m_scroll->setValue(0);
    fillFrames();
}

QStringList PictureStrip::shownNames() const
{
    // Always six entries, one per frame.
    return QStringList(m_names.begin(), m_names.end());
}

} // namespace zaf::gui
