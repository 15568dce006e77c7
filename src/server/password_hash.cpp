/*
 * Hashes server passwords into libsodium's Argon2 string format. Typed passwords are checked
 * against either such a hash or an older plain-text value.
 */
#include "server/password_hash.h"

#include <sodium.h>
#include <stdexcept>

namespace zaf::server {
namespace {

void initSodium()
{
    // sodium_init runs once, on first use; if it failed, every later call throws.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("The password library could not start.");
}

bool isHash(const QString& stored) { return stored.startsWith(QLatin1String("$argon2")); }

} // namespace

QString hashPassword(const QString& password)
{
    initSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw std::runtime_error("Not enough memory to protect the password.");
    // crypto_pwhash_str writes a NUL-terminated ASCII string, so converting it as Latin-1 keeps it
    // intact.
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString& typed, const QString& stored)
{
    if (!isHash(stored))
        return stored.trimmed().left(20) == typed;
    initSodium();
    const QByteArray hash = stored.trimmed().toLatin1();
    const QByteArray utf8 = typed.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size()))
           == 0;
}

} // namespace zaf::server
