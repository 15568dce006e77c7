#pragma once

#include <QString>
#include <stdexcept>

namespace zaf {

/// The root of the program's own failures (the table engine's, a dive computer line's, an
/// import's, the file area's): each carries the text the diver or the trace log is shown, so
/// one handler can catch and report any of them.
class ProgramError : public std::runtime_error {
public:
    explicit ProgramError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace zaf
