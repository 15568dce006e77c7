/*
 * A non-modal, read-only text window for the download's raw half-bytes: begin empties it and
 * brings it forward, add appends at the very end, and text reads back everything shown.
 */
#include "ui/divecomputer/pelagic_test_window.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QVBoxLayout>

namespace zaf::gui {

PelagicTestWindow::PelagicTestWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PelagicTestWindow"));
    setWindowTitle(QStringLiteral("Matrix Master Download Test"));
    setModal(false);
    auto* column = new QVBoxLayout(this);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setReadOnly(true);
    column->addWidget(m_memo);
    resize(520, 320);
}

void PelagicTestWindow::begin()
{
    m_memo->clear();
    // Shown and raised, so a window left open after an earlier download comes to the front.
    show();
    raise();
}

void PelagicTestWindow::add(const QString& text)
{
    // Half-bytes run on in one paragraph: inserted at the end, not one line each.
    QTextCursor end(m_memo->document());
    end.movePosition(QTextCursor::End);
    end.insertText(text);
}

QString PelagicTestWindow::text() const
{
    return m_memo->toPlainText();
}

} // namespace zaf::gui
