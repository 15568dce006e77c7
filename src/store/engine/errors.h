#pragma once

#include "core/program_error.h"

namespace zaf::store {

/// Any failure of the table engine. Callers that "catch a database error" catch this.
class DatabaseError : public ProgramError {
public:
    /// What lies behind a failure, as far as the engine can tell. Only a file proven damaged
    /// may ever be offered for deletion; a full disk or a file that cannot be reached says
    /// nothing about the records inside it.
    enum class Cause {
        Other,    ///< anything else: cannot open, read-only, locked, a wrong statement
        Damaged,  ///< the file itself is damaged or is no table file
        DiskFull, ///< the disk holding the file has no room left
    };

    explicit DatabaseError(const QString& message, Cause cause = Cause::Other)
        : ProgramError(message), m_cause(cause) {}
    Cause cause() const { return m_cause; }

private:
    Cause m_cause;
};

/// What the diver is told when the disk holding the log has no room left.
inline QString fullDiskMessage()
{
    return QStringLiteral("The disk holding your log is full, so ZAF cannot save anything to it.  Your tables are "
                          "intact and nothing has been deleted: free some space on that disk and ZAF can save again.");
}

/// Two records equal in every key field; the message begins "Key violation".
class KeyViolation : public DatabaseError {
public:
    explicit KeyViolation(const QString& detail = {})
        : DatabaseError(detail.isEmpty() ? QStringLiteral("Key violation.")
                                         : QStringLiteral("Key violation. ") + detail) {}
};

/// A required field was empty at post: "Field '<name>' must have a value.".
class RequiredValue : public DatabaseError {
public:
    explicit RequiredValue(const QString& field)
        : DatabaseError(QStringLiteral("Field '%1' must have a value.").arg(field)) {}
};

/// A text that cannot be turned into the field's type ("'abc' is not a valid integer value").
class ConversionError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

/// An operation stopped by a part of the program that has already told the user why (a typed
/// number that does not convert stops the post of its record). Error reports show nothing more.
class Aborted : public DatabaseError {
public:
    Aborted() : DatabaseError(QStringLiteral("Operation aborted")) {}
};

} // namespace zaf::store
