/*
 * Signs and verifies update files with libsodium's multi-part Ed25519 API. hashFile feeds the
 * file's name, a line feed and the file's bytes into one signing state. signFile closes that state
 * with the secret key, and verifyFile checks it against a detached base64 signature. ready()
 * initialises the library once per process, and every entry point that uses the library checks it
 * first.
 */
#include "server/signature.h"

#include <QFile>
#include <QFileInfo>

#include <sodium.h>

#ifndef ZAF_UPDATE_PUBLIC_KEY
#error "ZAF_UPDATE_PUBLIC_KEY names the key program updates are checked against"
#endif

namespace zaf::server::signature {
namespace {

// The header's sizes must equal the library's, or the buffers and length checks here would
// disagree; a mismatch stops the build.
static_assert(PublicKeyBytes == crypto_sign_PUBLICKEYBYTES);
static_assert(SecretKeyBytes == crypto_sign_SECRETKEYBYTES);
static_assert(SignatureBytes == crypto_sign_BYTES);

bool ready()
{
    // Because this is a function-local static, sodium_init runs only on the first call and its
    // outcome is reused afterwards.
    static const bool initialised = sodium_init() >= 0;
    return initialised;
}

// Feeds the name and the file's bytes into the pre-hash state; false when unreadable.
bool hashFile(crypto_sign_state& state, const QString& filePath, const QString& name)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The state is initialised only after the file has opened, so an early false leaves it
    // untouched.
    crypto_sign_init(&state);
    // The name goes in before the bytes, so the same bytes under a different file name give a
    // different signature.
    const QByteArray head = name.toUtf8() + '\n';
    crypto_sign_update(&state, reinterpret_cast<const unsigned char*>(head.constData()), quint64(head.size()));
    char buffer[65536];
    for (;;) {
        // The fixed 64 KiB buffer keeps memory use the same for any file size. A read error
        // returns false instead of yielding a hash of part of the file.
        const qint64 got = file.read(buffer, sizeof buffer);
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        crypto_sign_update(&state, reinterpret_cast<const unsigned char*>(buffer), quint64(got));
    }
}

} // namespace

QByteArray builtInPublicKey()
{
    return QByteArray::fromHex(QByteArrayLiteral(ZAF_UPDATE_PUBLIC_KEY));
}

QString signaturePath(const QString& filePath)
{
    return filePath + QStringLiteral(".sig");
}

bool verifyFile(const QString& filePath, const QString& name, const QString& signatureFile,
                const QByteArray& publicKey)
{
    if (!ready() || publicKey.size() != PublicKeyBytes)
        return false;
    QFile sigFile(signatureFile);
    // Sixty-four signature bytes encode to 88 base64 characters, so a genuine file is far below
    // the 4096-byte cap, and a larger one is rejected before it is read.
    if (!sigFile.open(QIODevice::ReadOnly) || sigFile.size() > 4096)
        return false;
    const auto decoded = QByteArray::fromBase64Encoding(sigFile.readAll().trimmed(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    // Any base64 error, or a decoded length other than SignatureBytes, makes the signature
    // invalid.
    if (!decoded || decoded.decoded.size() != SignatureBytes)
        return false;
    crypto_sign_state state;
    if (!hashFile(state, filePath, name))
        return false;
    QByteArray sig = decoded.decoded;
    return crypto_sign_final_verify(&state, reinterpret_cast<unsigned char*>(sig.data()),
                                    reinterpret_cast<const unsigned char*>(publicKey.constData())) == 0;
}

bool verifyUpdate(const QString& filePath, const QByteArray& publicKey)
{
    return verifyFile(filePath, QFileInfo(filePath).fileName(), signaturePath(filePath), publicKey);
}

bool signFile(const QString& filePath, const QByteArray& secretKey, QString* error)
{
    const auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    if (!ready())
        return fail(QStringLiteral("the signature library cannot start"));
    if (secretKey.size() != SecretKeyBytes)
        return fail(QStringLiteral("the key is not a secret signing key"));
    crypto_sign_state state;
    if (!hashFile(state, filePath, QFileInfo(filePath).fileName()))
        return fail(QStringLiteral("cannot read %1").arg(filePath));
    unsigned char sig[SignatureBytes];
    crypto_sign_final_create(&state, sig, nullptr, reinterpret_cast<const unsigned char*>(secretKey.constData()));
    QFile out(signaturePath(filePath));
    const QByteArray line = QByteArray(reinterpret_cast<const char*>(sig), SignatureBytes).toBase64() + '\n';
    // The file is truncated before writing, and a write that returns fewer bytes than the line
    // also counts as failure.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(line) != line.size())
        return fail(QStringLiteral("cannot write %1").arg(out.fileName()));
    return true;
}

bool makeKeyPair(QByteArray& publicKey, QByteArray& secretKey)
{
    if (!ready())
        return false;
    publicKey.resize(PublicKeyBytes);
    secretKey.resize(SecretKeyBytes);
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(publicKey.data()),
                        reinterpret_cast<unsigned char*>(secretKey.data()));
    return true;
}

} // namespace zaf::server::signature
