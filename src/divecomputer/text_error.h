#pragma once

#include <QString>
#include <stdexcept>

namespace zaf::divecomputer {

/// A failure that carries the text the diver or the trace log is shown.
class TextError : public std::runtime_error {
public:
    explicit TextError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace zaf::divecomputer
