/*
 * Builds and drives the Message Board page: a section list with three command buttons beside a
 * sorted thread tree, and below them the sent, from and subject labels and the message text.
 * Clicking a section filters MessageBoard_Table by it and rebuilds the tree from
 * server::messageTree. Choosing a tree node locates its MID in the same table and copies that
 * record into the labels and text. The table's current record is therefore shared state: after a
 * node is chosen it is the message on show.
 */
#include "ui/messages/message_board_page.h"

#include "core/app_state.h"
#include "core/ui.h"
#include "server/message_board.h"
#include "store/engine/filter.h"
#include "store/engine/table.h"
#include "store/field_names.h"
#include "store/rules/data_form.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zaf::gui {
namespace {

// Makes an empty value label whose text the user can select with the mouse, with an object name to
// find it by.
QLabel* valueLabel(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

MessageBoardPage::MessageBoardPage(store::TData_Form& tables, QWidget* parent) : QWidget(parent), m_data(tables)
{
    setObjectName(QStringLiteral("MessageBoardPage"));
    auto* column = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* groups = new QVBoxLayout;
    groups->addWidget(new QLabel(QStringLiteral("Message Group"), this));
    m_sections = new QListWidget(this);
    m_sections->setObjectName(QStringLiteral("ListBox3"));
    m_sections->setMaximumWidth(170);
    groups->addWidget(m_sections, 1);
    m_fetch = new QPushButton(QStringLiteral("Get New Msg.s"), this);
    m_fetch->setObjectName(QStringLiteral("Button55"));
    m_post = new QPushButton(QStringLiteral("Post a Message"), this);
    m_post->setObjectName(QStringLiteral("Button56"));
    m_reply = new QPushButton(QStringLiteral("Reply to this Msg."), this);
    m_reply->setObjectName(QStringLiteral("Button57"));
    for (QPushButton* b : {m_fetch, m_post, m_reply})
        groups->addWidget(b);
    top->addLayout(groups);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setHeaderHidden(true);
    // Sorting stays on, so each level of threads is in ascending text order whatever order
    // create_tree adds them in.
    m_tree->setSortingEnabled(true);
    m_tree->sortByColumn(0, Qt::AscendingOrder);
    top->addWidget(m_tree, 1);
    m_sort = new QComboBox(this);
    m_sort->setObjectName(QStringLiteral("SortBox"));
    m_sort->setEditable(true);
    m_sort->setEnabled(false);
    m_sort->setVisible(false);
    resetSortBox();
    // The upper part gets stretch 3 and the message text below gets 2, so the list and tree take
    // the larger share of the height.
    column->addLayout(top, 3);

    auto* fields = new QFormLayout;
    m_sent = valueLabel("SentLabel", this);
    m_from = valueLabel("FromLabel", this);
    m_subject = valueLabel("SubjectLabel", this);
    fields->addRow(QStringLiteral("Sent"), m_sent);
    fields->addRow(QStringLiteral("From"), m_from);
    fields->addRow(QStringLiteral("Subject"), m_subject);
    column->addLayout(fields);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("MessageText"));
    m_text->setReadOnly(true);
    column->addWidget(m_text, 2);

    connect(m_sections, &QListWidget::itemClicked, this, [this] { ListBox3Click(); });
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { TreeView1Click(); });
}

void MessageBoardPage::fillSections()
{
    // The chosen text is read before clear() so it can be picked again; it is put back only when
    // the refilled list has no current item and the text isn't empty.
    const QString chosen = section();
    m_sections->clear();
    m_sections->addItems(server::messageSections());
    const QList<QListWidgetItem*> again = m_sections->findItems(chosen, Qt::MatchExactly);
    if (!again.isEmpty() && m_sections->currentItem() == nullptr && !chosen.isEmpty())
        m_sections->setCurrentItem(again.first());
}

QString MessageBoardPage::section() const
{
    // With no current item the result is an empty string, which ListBox3Click treats like "All".
    return m_sections->currentItem() ? m_sections->currentItem()->text() : QString();
}

void MessageBoardPage::selectSection(const QString& section)
{
    const QList<QListWidgetItem*> items = m_sections->findItems(section, Qt::MatchExactly);
    if (!items.isEmpty())
        m_sections->setCurrentItem(items.first());
}

void MessageBoardPage::resetSortBox()
{
    m_sort->setCurrentText(QStringLiteral("Sort by"));
}

void MessageBoardPage::ListBox3Click()
{
    store::Table& board = m_data.MessageBoard_Table;
    const QString chosen = section();
    // No section and "All" both drop the filter, so every local message goes into the tree.
    if (chosen.isEmpty() || chosen == QLatin1String("All"))
        board.clearFilter();
    else
        board.setFilter(store::Filter::equals(fld::Section, chosen));
    create_tree();
}

void MessageBoardPage::create_tree()
{
    const QVector<server::MessageNode> nodes = server::messageTree(m_data.MessageBoard_Table);
    m_tree->clear();
    QVector<QTreeWidgetItem*> items;
    items.reserve(nodes.size());
    for (const server::MessageNode& node : nodes) {
        // A node's parent is an index into the nodes already added, or negative for a thread
        // start, so a parent must come before its children. For nodes A(-1), B(0), C(1), A is a
        // top item, B hangs under A and C under B. The MID is kept in the item's user data for
        // TreeView1Click.
        QTreeWidgetItem* item = node.parent < 0 ? new QTreeWidgetItem(m_tree) : new QTreeWidgetItem(items[node.parent]);
        item->setText(0, node.text);
        item->setData(0, Qt::UserRole, node.mid);
        items << item;
    }
    m_tree->expandAll();
}

void MessageBoardPage::TreeView1Click()
{
    QTreeWidgetItem* item = m_tree->currentItem();
    if (!item)
        return;
    const QString mid = item->data(0, Qt::UserRole).toString();
    // In debug mode the raw MID goes onto the status line.
    if (appState().debugMode)
        ui().setStatus(mid);
    bool number = false;
    const int id = mid.toInt(&number);
    store::Table& board = m_data.MessageBoard_Table;
    // A MID that isn't a number or isn't found leaves the previous message on show; a successful
    // locate moves the table's current record to this message.
    if (!number || !board.locate({QStringLiteral("MID")}, {id}))
        return;
    m_sent->setText(board[fld::DateTime].asString());
    m_from->setText(board[fld::FromName].asString());
    m_subject->setText(board[fld::Subject].asString());
    m_text->setPlainText(board[fld::Message].asString());
}

} // namespace zaf::gui
