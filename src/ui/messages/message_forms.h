#pragma once

#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace zaf::gui {

/// Turns every single quote typed into a text box into a backquote as it is typed: the
/// board and the feedback keep no single quotes.
void backquoteWhileTyping(QLineEdit* edit);
void backquoteWhileTyping(QPlainTextEdit* edit);

/// "Send a Message" (`TSendMessage_Form`): title, section and text of a new message or a
/// reply. "Send" hands them to `send`; "Cancel" closes the window.
class TSendMessage_Form : public QDialog {
public:
    explicit TSendMessage_Form(QWidget* parent = nullptr);

    /// Opens it for a new thread in `section` ("All" leaves the section box as it is).
    void startPost(const QStringList& sections, const QString& section);
    /// Opens it for a reply to a message: its title and section, the quoted text.
    void startReply(const QStringList& sections, const QString& replyTo, const QString& subject,
                    const QString& section, const QString& quoted);

    QString replyTo() const { return m_replyTo; }
    QString title() const;
    QString section() const;
    QString text() const;
    void clearTexts();

    /// What "Send" runs.
    std::function<void()> send;

private:
    void fillSections(const QStringList& sections);

    QString m_replyTo = QStringLiteral("0");
    QLineEdit* m_title;
    QComboBox* m_section;
    QPlainTextEdit* m_text;
};

/// "ZAF Feedback" (`TFeedback`): a free text for the program's makers; "&Submit" hands it to
/// `submit`.
class TFeedback : public QDialog {
public:
    explicit TFeedback(QWidget* parent = nullptr);
    QString text() const;
    void clearText();
    std::function<void()> submit;

private:
    QPlainTextEdit* m_text;
};

} // namespace zaf::gui
