/*
 * Exercises signing and verifying files. The fixture makes a fresh key pair and writes a program
 * file into a temporary directory; each test then signs, changes, renames or corrupts files before
 * calling verify. verify hands verifyFile the file's own name, its signature path and the
 * fixture's public key, so a signature must match the name as well as the bytes. A separate test
 * checks that the development key files in the source tree hold halves that belong together.
 */
#include "server/signature.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zaf::server;

namespace {

class Signatures : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(signature::makeKeyPair(publicKey, secretKey));
        ASSERT_TRUE(dir.isValid());
        program = dir.filePath(QStringLiteral("zaf.exe"));
        // The bytes include a line end and an embedded zero byte, so signing and verifying must
        // work over raw bytes, not text.
        write(program, QByteArrayLiteral("\x7f" "ELF program bytes\r\n\0 and more"));
    }

    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    bool verify(const QString& path) const
    {
        // The second argument is the name the signature must cover; passing the file's own name is
        // what makes a renamed signed file fail.
        return signature::verifyFile(path, QFileInfo(path).fileName(), signature::signaturePath(path), publicKey);
    }

    QTemporaryDir dir;
    QByteArray publicKey, secretKey;
    QString program;
};

TEST_F(Signatures, ASignedFileVerifies)
{
    ASSERT_TRUE(signature::signFile(program, secretKey));
    EXPECT_TRUE(verify(program));
}

TEST_F(Signatures, AnUnsignedFileDoesNot)
{
    EXPECT_FALSE(verify(program));
}

TEST_F(Signatures, AChangedFileDoesNot)
{
    ASSERT_TRUE(signature::signFile(program, secretKey));
    QFile f(program);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("!");
    f.close();
    EXPECT_FALSE(verify(program));
}

TEST_F(Signatures, AnotherKeysSignatureDoesNot)
{
    QByteArray otherPublic, otherSecret;
    ASSERT_TRUE(signature::makeKeyPair(otherPublic, otherSecret));
    ASSERT_TRUE(signature::signFile(program, otherSecret));
    EXPECT_FALSE(verify(program));
}

TEST_F(Signatures, ASignedFileUnderAnotherNameDoesNot)
{
    // The publisher's signed updater, renamed to pass for the program.
    const QString updater = dir.filePath(QStringLiteral("upgrade.exe"));
    QFile::copy(program, updater);
    ASSERT_TRUE(signature::signFile(updater, secretKey));
    QFile::remove(program);
    QFile::copy(updater, program);
    // The bytes and their signature are copied together, so only the name differs from what was
    // signed.
    QFile::copy(signature::signaturePath(updater), signature::signaturePath(program));
    EXPECT_FALSE(verify(program));
}

TEST_F(Signatures, MalformedSignatureFilesDoNot)
{
    ASSERT_TRUE(signature::signFile(program, secretKey));
    QFile sig(signature::signaturePath(program));
    ASSERT_TRUE(sig.open(QIODevice::ReadOnly));
    const QByteArray good = sig.readAll().trimmed();
    sig.close();
    // Empty text, text that is not base64, a truncated signature, a doubled one and base64 of zero
    // bytes; each must fail without throwing the test off.
    const QByteArray bad[] = {"", "not base64 at all!", good.left(good.size() - 4), good + good,
                              QByteArray(64, '\0').toBase64()};
    for (const QByteArray& text : bad) {
        write(signature::signaturePath(program), text);
        EXPECT_FALSE(verify(program)) << text.toStdString();
    }
}

TEST(DevelopmentKey, ItsHalvesBelongTogether)
{
    // The kit's updates are signed with the secret half; the tests trust the public half.
    const QString keys = QStringLiteral(ZAF_SOURCE_DIR "/tools/sign_update/development_key/");
    const auto half = [&keys](const char* name) {
        QFile f(keys + QStringLiteral("update_key.") + QLatin1String(name));
        // A key file that cannot be opened gives an empty array, which makes signFile fail the
        // assertion below.
        return f.open(QIODevice::ReadOnly) ? QByteArray::fromHex(f.readAll().trimmed()) : QByteArray();
    };
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("upgrade.exe"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    f.close();
    ASSERT_TRUE(signature::signFile(file, half("secret")));
    EXPECT_TRUE(signature::verifyUpdate(file, half("public")));
}

} // namespace
