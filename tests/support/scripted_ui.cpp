/*
 * Answers the program's questions, input boxes and file choices from queues the test fills, taking
 * each from the front, and records every question, prompt, message and status shown. Running out
 * of answers fails the test and returns Cancel, while an empty input or file queue just cancels.
 * Entries still left when the object is destroyed fail the test, and the message lists the
 * questions or prompts actually shown to help find the mismatch.
 */
#include "support/scripted_ui.h"

#include <gtest/gtest.h>
#include <string>

namespace zaf::test {

ScriptedUi::ScriptedUi()
{
    // Installed as the process Ui for the object's whole life; the destructor uninstalls it.
    setUi(this);
}

namespace {

const char* answerName(Answer answer)
{
    switch (answer) {
    case Answer::Yes: return "Yes";
    case Answer::No: return "No";
    case Answer::Cancel: return "Cancel";
    case Answer::Ok: return "Ok";
    case Answer::NoToAll: return "NoToAll";
    case Answer::YesToAll: return "YesToAll";
    }
    return "?";
}

template <typename Queue, typename Name>
std::string listed(const Queue& queue, Name name)
{
    std::string out;
    for (const auto& item : queue)
        out += (out.empty() ? "" : ", ") + name(item);
    return out;
}

std::string quoted(const QString& text)
{
    return '"' + text.toStdString() + '"';
}

} // namespace

ScriptedUi::~ScriptedUi()
{
    setUi(nullptr);
    // An answer nobody asked for means the program did not ask what the test expected.
    if (!answers.empty())
        ADD_FAILURE() << "scripted answers left unused: "
                      << listed(answers, [](Answer a) { return std::string(answerName(a)); })
                      << " (questions asked: " << questions.join(QStringLiteral(" | ")).toStdString() << ")";
    if (!inputs.empty())
        ADD_FAILURE() << "scripted inputs left unused: " << listed(inputs, quoted)
                      << " (prompts shown: " << prompts.join(QStringLiteral(" | ")).toStdString() << ")";
    if (!files.empty())
        ADD_FAILURE() << "scripted file choices left unused: " << listed(files, quoted);
}

Answer ScriptedUi::next(const QString& text)
{
    // Recorded even when unanswered, so the failure messages list it.
    questions.append(text);
    if (answers.empty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return Answer::Cancel;
    }
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
}

void ScriptedUi::message(const QString& text, MessageKind)
{
    messages.append(text);
}

Answer ScriptedUi::askYesNo(const QString& text, MessageKind)
{
    return next(text);
}

Answer ScriptedUi::askYesNoDefaultNo(const QString& text, MessageKind)
{
    // Recorded in both lists, so a test can check which questions default to No.
    questionsDefaultNo.append(text);
    return next(text);
}

Answer ScriptedUi::askYesNoCancel(const QString& text, MessageKind)
{
    return next(text);
}

Answer ScriptedUi::askOkCancel(const QString& text, MessageKind)
{
    return next(text);
}

Answer ScriptedUi::askYesNoAll(const QString& text, MessageKind)
{
    return next(text);
}

bool ScriptedUi::inputBox(const QString&, const QString& prompt, QString& value, bool)
{
    prompts.append(prompt);
    // An empty queue behaves like the user cancelling, with no test failure.
    if (inputs.empty())
        return false;
    value = inputs.front();
    inputs.pop_front();
    return true;
}

QString ScriptedUi::chooseFile(const QString&, const QString&, const QString&)
{
    // The hook runs before the choice, letting a test act while the dialog would be open.
    if (whileChoosingFile)
        whileChoosingFile();
    if (files.empty())
        return {};
    QString file = files.front();
    files.pop_front();
    return file;
}

void ScriptedUi::setStatus(const QString& text)
{
    statuses.append(text);
}

void ScriptedUi::setBusyCursor(bool value)
{
    busy = value;
}

void ScriptedUi::processEvents()
{
    ++eventPumps;
    // Lets a test change state partway through an operation whenever the program pumps events.
    if (onProcessEvents)
        onProcessEvents();
}

} // namespace zaf::test
