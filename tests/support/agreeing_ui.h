#pragma once

#include "core/ui.h"

#include <cstdio>

namespace zaf::test {

/// A Ui for programs that run an operation without anyone at the screen (the fault tests'
/// helper, the benchmarks): every question is answered Yes (or OK), input boxes are
/// cancelled, messages and status texts go to the standard streams when asked.
class AgreeingUi : public Ui {
public:
    explicit AgreeingUi(bool echo = false) : m_echo(echo) {}

    void message(const QString& text, MessageKind) override { print(stderr, text); }
    Answer askYesNo(const QString&, MessageKind) override { return Answer::Yes; }
    Answer askYesNoCancel(const QString&, MessageKind) override { return Answer::Yes; }
    Answer askOkCancel(const QString&, MessageKind) override { return Answer::Ok; }
    Answer askYesNoAll(const QString&, MessageKind) override { return Answer::Yes; }
    bool inputBox(const QString&, const QString&, QString&, bool) override { return false; }
    QString chooseFile(const QString&, const QString&, const QString&) override { return {}; }
    void setStatus(const QString& text) override { print(stdout, text); }
    void setBusyCursor(bool) override {}
    void processEvents() override {}

private:
    void print(FILE* stream, const QString& text) const
    {
        if (m_echo)
            std::fprintf(stream, "%s\n", qPrintable(text));
    }
    bool m_echo;
};

} // namespace zaf::test
