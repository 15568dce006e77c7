// Signs program updates for the sharing server's update directory, and makes signing keys.
//
//   zaf_sign_update keygen DIR            writes DIR/update_key.secret and DIR/update_key.public
//   zaf_sign_update sign SECRETFILE FILE...  writes FILE.sig beside each FILE
//   zaf_sign_update verify PUBLICFILE FILE... checks FILE against FILE.sig
//
// Keys are hex text. The public half goes into the program at build time
// (-DZAF_UPDATE_PUBLIC_KEY=<64 hex digits>); keep the secret half off the server.
#include "server/signature.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

using namespace zaf::server;

namespace {

// Used for any command line that main does not recognize; exit status 2 tells it apart from a key
// or file failure, which gives 1.
int usage()
{
    std::fprintf(stderr, "usage: zaf_sign_update keygen DIR\n"
                         "       zaf_sign_update sign SECRETFILE FILE...\n"
                         "       zaf_sign_update verify PUBLICFILE FILE...\n");
    return 2;
}

// Surrounding whitespace, such as the trailing newline writeText adds, is dropped before decoding.
// An unreadable file or a key of any other length gives an empty array, which the callers treat as
// no key.
QByteArray readKey(const QString& path, int bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray key = QByteArray::fromHex(f.readAll().trimmed());
    return key.size() == bytes ? key : QByteArray();
}

// An existing file is refused, so keygen never replaces a key. The secret file is narrowed to
// owner read and write as soon as it is created, before the key is written. Returns true only when
// the text and its newline were all written.
bool writeText(const QString& path, const QByteArray& text, bool secret)
{
    QFile f(path);
    if (f.exists()) {
        std::fprintf(stderr, "%s exists; not overwritten\n", qPrintable(path));
        return false;
    }
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (secret)
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return f.write(text + '\n') == text.size() + 1;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.size() == 2 && args[0] == QLatin1String("keygen")) {
        QByteArray publicKey, secretKey;
        if (!signature::makeKeyPair(publicKey, secretKey) || !QDir().mkpath(args[1]))
            return 1;
        const QDir dir(args[1]);
        // The secret goes first; if its file already exists, the public file is not written
        // either, and no key is printed.
        if (!writeText(dir.filePath(QStringLiteral("update_key.secret")), secretKey.toHex(), true) ||
            !writeText(dir.filePath(QStringLiteral("update_key.public")), publicKey.toHex(), false))
            return 1;
        std::printf("public key (build with -DZAF_UPDATE_PUBLIC_KEY=...): %s\n", publicKey.toHex().constData());
        return 0;
    }
    if (args.size() >= 3 && args[0] == QLatin1String("sign")) {
        const QByteArray key = readKey(args[1], signature::SecretKeyBytes);
        if (key.isEmpty()) {
            std::fprintf(stderr, "%s holds no secret signing key\n", qPrintable(args[1]));
            return 1;
        }
        // Signing stops at the first file that fails, and the signatures already written stay.
        for (const QString& file : args.mid(2)) {
            QString error;
            if (!signature::signFile(file, key, &error)) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(file), qPrintable(error));
                return 1;
            }
            std::printf("signed %s\n", qPrintable(signature::signaturePath(file)));
        }
        return 0;
    }
    if (args.size() >= 3 && args[0] == QLatin1String("verify")) {
        const QByteArray key = readKey(args[1], signature::PublicKeyBytes);
        if (key.isEmpty()) {
            std::fprintf(stderr, "%s holds no public key\n", qPrintable(args[1]));
            return 1;
        }
        int bad = 0;
        // Every file is checked and reported, even after a bad one; the exit status is 1 if any
        // failed.
        for (const QString& file : args.mid(2)) {
            const bool ok = signature::verifyFile(file, QFileInfo(file).fileName(), signature::signaturePath(file), key);
            std::printf("%s: %s\n", qPrintable(file), ok ? "good signature" : "NOT signed by this key");
            bad += ok ? 0 : 1;
        }
        return bad ? 1 : 0;
    }
    return usage();
}
