/*
 * Provides the send-message and feedback dialogs and the typing hook both use to pass text with
 * single quotes through server::backquoted. Each dialog only gathers text. Its Send or Submit
 * button calls a std::function set by its owner, which does the work and closes the dialog, while
 * Cancel rejects it. startPost and startReply reopen the send dialog: each refills the section box
 * and sets the reply target before showing it.
 */
#include "ui/messages/message_forms.h"

#include "server/message_board.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QVBoxLayout>

namespace zaf::gui {

void backquoteWhileTyping(QLineEdit* edit)
{
    // textEdited fires only for user edits, not for setText, so rewriting the text here doesn't
    // run the handler again; the cursor index is put back after the rewrite.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        if (!text.contains(QLatin1Char('\'')))
            return;
        const int at = edit->cursorPosition();
        edit->setText(server::backquoted(text));
        edit->setCursorPosition(at);
    });
}

void backquoteWhileTyping(QPlainTextEdit* edit)
{
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit] {
        const QString text = edit->toPlainText();
        if (!text.contains(QLatin1Char('\'')))
            return;
        const int at = edit->textCursor().position();
        // textChanged does fire for setPlainText, so signals are blocked while the text is
        // replaced, which keeps the handler from running on its own change.
        const QSignalBlocker quiet(edit);
        edit->setPlainText(server::backquoted(text));
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(at);
        edit->setTextCursor(cursor);
    });
}

TSendMessage_Form::TSendMessage_Form(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SendMessage_Form"));
    setWindowTitle(QStringLiteral("Send a Message"));
    auto* form = new QFormLayout(this);
    m_title = new QLineEdit(this);
    m_title->setObjectName(QStringLiteral("TitleEdit"));
    m_section = new QComboBox(this);
    m_section->setObjectName(QStringLiteral("SectionBox"));
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("MessageEdit"));
    form->addRow(QStringLiteral("Title"), m_title);
    form->addRow(QStringLiteral("Section"), m_section);
    form->addRow(QStringLiteral("Message"), m_text);
    auto* buttons = new QDialogButtonBox(this);
    // Send has the accept role, but nothing connects the box's accepted signal, so clicking it
    // only calls send and the dialog stays open until that callback closes it.
    QPushButton* sendButton = buttons->addButton(QStringLiteral("Send"), QDialogButtonBox::AcceptRole);
    sendButton->setObjectName(QStringLiteral("SendButton"));
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("CancelButton"));
    form->addRow(buttons);
    backquoteWhileTyping(m_title);
    backquoteWhileTyping(m_text);
    connect(sendButton, &QPushButton::clicked, this, [this] {
        if (send)
            send();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(520, 380);
}

void TSendMessage_Form::fillSections(const QStringList& sections)
{
    m_section->clear();
    // "All" is left out wherever it stands in the list.
    for (const QString& s : sections)
        if (s != QLatin1String("All"))
            m_section->addItem(s);
}

void TSendMessage_Form::startPost(const QStringList& sections, const QString& section)
{
    fillSections(sections);
    // "0" as the reply target marks a new thread, not a reply.
    m_replyTo = QStringLiteral("0");
    clearTexts();
    // For "All" the box keeps its first entry, which addItem made current on the emptied box.
    if (section != QLatin1String("All"))
        m_section->setCurrentText(section);
    show();
    m_title->setFocus();
}

void TSendMessage_Form::startReply(const QStringList& sections, const QString& replyTo, const QString& subject,
                                   const QString& section, const QString& quoted)
{
    fillSections(sections);
    m_replyTo = replyTo;
    m_title->setText(subject);
    m_section->setCurrentText(section);
    m_text->setPlainText(quoted);
    show();
    m_text->setFocus();
    // Focus goes to the quoted text with the cursor at its start, so typing begins above the
    // quote.
    m_text->moveCursor(QTextCursor::Start);
}

QString TSendMessage_Form::title() const
{
    return m_title->text();
}

QString TSendMessage_Form::section() const
{
    return m_section->currentText();
}

QString TSendMessage_Form::text() const
{
    return m_text->toPlainText();
}

void TSendMessage_Form::clearTexts()
{
    m_title->clear();
    m_text->clear();
}

TFeedback::TFeedback(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Feedback"));
    setWindowTitle(QStringLiteral("ZAF Feedback"));
    // The window stays above other windows while open.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* column = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("The ZAF team wants your feedback so that we can continue to make ZAF meet "
                                            "your needs.  Please enter any problems you have had or and new features "
                                            "you would like to see in ZAF."),
                             this);
    intro->setWordWrap(true);
    column->addWidget(intro);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("FeedbackText"));
    column->addWidget(m_text, 1);
    backquoteWhileTyping(m_text);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* submitButton = buttons->addButton(QStringLiteral("&Submit"), QDialogButtonBox::AcceptRole);
    submitButton->setObjectName(QStringLiteral("SubmitButton"));
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("CancelButton"));
    column->addWidget(buttons);
    // Like Send, Submit only calls the callback; closing is left to it.
    connect(submitButton, &QPushButton::clicked, this, [this] {
        if (submit)
            submit();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(460, 320);
}

QString TFeedback::text() const
{
    return m_text->toPlainText();
}

void TFeedback::clearText()
{
    m_text->clear();
}

} // namespace zaf::gui
