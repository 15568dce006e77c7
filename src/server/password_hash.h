#pragma once

#include <QString>

namespace zaf::server {

/// The diver's server password as the account table keeps it: a salted, slow hash, since
/// every installation can read that table through the shared account.
QString hashPassword(const QString& password);

/// True when `typed` is the password `stored` was made from. A stored value that is not a
/// hash (an account written before passwords were hashed) is compared as plain text, cut
/// to 20 characters as the login keeps it.
bool verifyPassword(const QString& typed, const QString& stored);

} // namespace zaf::server
