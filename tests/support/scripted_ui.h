#pragma once

#include "core/ui.h"

#include <QStringList>
#include <deque>
#include <functional>

namespace zaf::test {

/// A Ui for tests: records every text the program shows and answers from queues.
/// An unanswered question fails the test, so a question nobody expected is noticed; so does
/// an answer, input or file choice left unused when it goes, since the program then did not
/// ask what the test expected.
class ScriptedUi : public Ui {
public:
    ScriptedUi();
    ~ScriptedUi() override;

    void message(const QString& text, MessageKind kind) override;
    Answer askYesNo(const QString& text, MessageKind kind) override;
    Answer askYesNoDefaultNo(const QString& text, MessageKind kind) override;
    Answer askYesNoCancel(const QString& text, MessageKind kind) override;
    Answer askOkCancel(const QString& text, MessageKind kind) override;
    Answer askYesNoAll(const QString& text, MessageKind kind) override;
    bool inputBox(const QString& caption, const QString& prompt, QString& value, bool password) override;
    QString chooseFile(const QString& caption, const QString& directory, const QString& filter) override;
    void setStatus(const QString& text) override;
    void setBusyCursor(bool busy) override;
    void processEvents() override;

    std::deque<Answer> answers;       ///< for every kind of question, in order
    std::deque<QString> inputs;       ///< for input boxes; an empty queue means "cancelled"
    std::deque<QString> files;        ///< for file choices
    /// Runs while a file dialog is open (before its answer): what is on disk then is what a
    /// program ended there would leave.
    std::function<void()> whileChoosingFile;

    QStringList messages;             ///< texts of messages
    QStringList questions;            ///< texts of questions
    QStringList questionsDefaultNo;   ///< those of them asked with No as the default
    QStringList prompts;              ///< prompts of input boxes
    QStringList statuses;             ///< every status text
    bool busy = false;
    int eventPumps = 0;
    /// Runs at every "let pending events run", as the window would run a click queued then;
    /// unset: nothing runs.
    std::function<void()> onProcessEvents;

private:
    Answer next(const QString& text);
};

} // namespace zaf::test
