#pragma once

#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace zaf::store {
class TData_Form;
}

namespace zaf::gui {

/// The Message Board page: the sections ("Message Group"), the tree of threads of the
/// chosen section, and the message picked in it ("Sent", "From", "Subject" and the text).
class MessageBoardPage : public QWidget {
public:
    explicit MessageBoardPage(store::TData_Form& tables, QWidget* parent = nullptr);

    /// Fills the section list again (a sponsor may have come or gone).
    void fillSections();
    /// The section chosen; "All" when none is.
    QString section() const;
    void selectSection(const QString& section);
    /// `ListBox3Click`: filters the local messages by the chosen section and draws the tree.
    void ListBox3Click();
    /// `create_tree`.
    void create_tree();
    /// `TreeView1Click`: shows the message of the chosen node.
    void TreeView1Click();
    /// Puts "Sort by" back into the sort box, as each entry to the page does.
    void resetSortBox();

    QPushButton* fetchButton() const { return m_fetch; }
    QPushButton* postButton() const { return m_post; }
    QPushButton* replyButton() const { return m_reply; }
    QTreeWidget* tree() const { return m_tree; }

private:
    store::TData_Form& m_data;
    QListWidget* m_sections;
    QTreeWidget* m_tree;
    /// Hidden and inactive: the tree keeps each level sorted by its text, so there is no
    /// other order to choose; the box only keeps its caption.
    QComboBox* m_sort;
    QPushButton* m_fetch;
    QPushButton* m_post;
    QPushButton* m_reply;
    QLabel* m_sent;
    QLabel* m_from;
    QLabel* m_subject;
    QPlainTextEdit* m_text;
};

} // namespace zaf::gui
