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
    const QByteArray bad[] = {"", "not base64 at all!", good.left(good.size() - 4), good + good,
                              QByteArray(64, '\0').toBase64()};
    for (const QByteArray& text : bad) {
        write(signature::signaturePath(program), text);
        EXPECT_FALSE(verify(program)) << text.toStdString();
    }
}

TEST(BuiltInKey, IsTheDevelopmentKeyTheKitSignsWith)
{
    // The kit and the tests sign with the development key's secret half; a build whose
    // built-in key does not match it would refuse every update the kit offers.
    const QString keys = QStringLiteral(ZAF_SOURCE_DIR "/tools/sign_update/development_key/");
    QFile publicFile(keys + QStringLiteral("update_key.public"));
    ASSERT_TRUE(publicFile.open(QIODevice::ReadOnly));
    if (QByteArray::fromHex(publicFile.readAll().trimmed()) != signature::builtInPublicKey())
        GTEST_SKIP() << "built with a publisher's own key (ZAF_UPDATE_PUBLIC_KEY)";
    QFile secretFile(keys + QStringLiteral("update_key.secret"));
    ASSERT_TRUE(secretFile.open(QIODevice::ReadOnly));
    const QByteArray secret = QByteArray::fromHex(secretFile.readAll().trimmed());
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("upgrade.exe"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    f.close();
    ASSERT_TRUE(signature::signFile(file, secret));
    EXPECT_TRUE(signature::verifyUpdate(file));
}

} // namespace
