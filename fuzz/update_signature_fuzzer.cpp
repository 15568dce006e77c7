// The signature check an upgrade from the server must pass before it is started. The first
// byte picks what the rest is: (0) the signature file beside the genuine program, (1) the
// program's bytes beside the genuine signature, (2) a file this key signs. Properties: only
// the genuine signature verifies the genuine program, and it verifies nothing else; a file
// signed under one name does not pass under another or with a byte changed; signing and
// checking agree.

#include "fuzz_check.h"
#include "server/signature.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sodium.h>

namespace {

namespace signature = zaf::server::signature;

struct Keys {
    QByteArray publicKey, secretKey;
};

/// A fixed key, so that an input found once reproduces.
const Keys& keys()
{
    static const Keys fixed = [] {
        if (sodium_init() < 0)
            std::abort();
        Keys k;
        k.publicKey.resize(crypto_sign_PUBLICKEYBYTES);
        k.secretKey.resize(crypto_sign_SECRETKEYBYTES);
        unsigned char seed[crypto_sign_SEEDBYTES] = {42};
        crypto_sign_seed_keypair(reinterpret_cast<unsigned char*>(k.publicKey.data()),
                                 reinterpret_cast<unsigned char*>(k.secretKey.data()), seed);
        return k;
    }();
    return fixed;
}

QTemporaryDir& dir()
{
    static QTemporaryDir d;
    return d;
}

QString pathOf(const char* name)
{
    return QDir(dir().path()).filePath(QLatin1String(name));
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
}

QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QByteArray kProgram = QByteArrayLiteral("\x7f" "ELF the genuine program\r\n\0 bytes");

/// The genuine program, signed, in its own directory; returns its signature file's text.
const QByteArray& genuineSignature()
{
    static const QByteArray text = [] {
        QDir().mkpath(pathOf("genuine"));
        const QString program = pathOf("genuine/zaf.exe");
        write(program, kProgram);
        if (!signature::signFile(program, keys().secretKey))
            std::abort();
        FUZZ_CHECK(signature::verifyUpdate(program, keys().publicKey), "the genuine program");
        return read(signature::signaturePath(program));
    }();
    return text;
}

void signatureOfTheProgram(const QByteArray& bytes)
{
    const QString program = pathOf("zaf.exe");
    write(program, kProgram);
    write(signature::signaturePath(program), bytes);
    const bool verified = signature::verifyUpdate(program, keys().publicKey);
    if (bytes.trimmed() == genuineSignature().trimmed())
        FUZZ_CHECK(verified, "the genuine signature, written anew, is refused");
    if (verified)
        FUZZ_CHECK(QByteArray::fromBase64(bytes.trimmed()) == QByteArray::fromBase64(genuineSignature().trimmed()),
                   QString::fromLatin1(bytes.toHex()));
}

void programBesideTheSignature(const QByteArray& bytes)
{
    const QString program = pathOf("zaf.exe");
    write(program, bytes);
    write(signature::signaturePath(program), genuineSignature());
    FUZZ_CHECK(signature::verifyUpdate(program, keys().publicKey) == (bytes == kProgram),
               QString::fromLatin1(bytes.left(64).toHex()));
    FUZZ_CHECK(!signature::verifyUpdate(program, keys().secretKey), "a key of the wrong size verified");
}

void signedHere(const QByteArray& bytes)
{
    const QString updater = pathOf("upgrade.exe");
    write(updater, bytes);
    FUZZ_CHECK(signature::signFile(updater, keys().secretKey), "signing failed");
    FUZZ_CHECK(signature::verifyUpdate(updater, keys().publicKey), "a file just signed is refused");

    // The same bytes and signature under the program's name: the name is signed too.
    const QString program = pathOf("zaf.exe");
    write(program, bytes);
    write(signature::signaturePath(program), read(signature::signaturePath(updater)));
    FUZZ_CHECK(!signature::verifyUpdate(program, keys().publicKey), "an updater's signature passes a program");

    if (!bytes.isEmpty()) {
        QByteArray changed = bytes;
        changed[changed.size() / 2] = char(changed[changed.size() / 2] ^ 0x01);
        write(updater, changed);
        FUZZ_CHECK(!signature::verifyUpdate(updater, keys().publicKey), "a changed byte passes");
    }
    write(updater, bytes + 'x');
    FUZZ_CHECK(!signature::verifyUpdate(updater, keys().publicKey), "a longer file passes");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    switch (data[0] % 3) {
    case 0:
        signatureOfTheProgram(bytes);
        break;
    case 1:
        programBesideTheSignature(bytes);
        break;
    default:
        signedHere(bytes);
        break;
    }
    return 0;
}
