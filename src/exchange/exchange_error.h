#pragma once

#include <QString>
#include <stdexcept>

namespace zaf::exchange {

/// A foreign file that cannot be imported as it is: the message names the file and says why.
class ExchangeError : public std::runtime_error {
public:
    explicit ExchangeError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace zaf::exchange
