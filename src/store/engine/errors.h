#pragma once

#include "core/program_error.h"

namespace zaf::store {

/// Any failure of the table engine. Callers that "catch a database error" catch this.
class DatabaseError : public ProgramError {
public:
    using ProgramError::ProgramError;
};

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
