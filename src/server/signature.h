#pragma once

#include <QByteArray>
#include <QString>

namespace zaf::server {

/// Program updates travel with a signature: beside "zaf.exe" on the server lies
/// "zaf.exe.sig", one line of base64 holding an Ed25519 signature (the pre-hashed form, so a
/// file of any size is signed in pieces) over the file's name, a line feed and its bytes.
/// The name is signed too, so a signed updater cannot pass for a signed program.
namespace signature {

/// Sizes of the raw keys and signatures.
inline constexpr int PublicKeyBytes = 32;
inline constexpr int SecretKeyBytes = 64;
inline constexpr int SignatureBytes = 64;

/// The public key built into this program (CMake option ZAF_UPDATE_PUBLIC_KEY); empty when
/// the build names none, so no update can be verified.
QByteArray builtInPublicKey();

/// The signature file's name for a file.
QString signaturePath(const QString& filePath);

/// Whether `filePath`, under the name `name`, carries a valid signature in `signatureFile`
/// by the key `publicKey`. A missing, unreadable or malformed signature is not valid.
bool verifyFile(const QString& filePath, const QString& name, const QString& signatureFile,
                const QByteArray& publicKey);

/// verifyFile with the signature beside the file and its own file name.
bool verifyUpdate(const QString& filePath, const QByteArray& publicKey);

/// Signs `filePath` under its file name and writes the signature beside it; false (with
/// `error` set) when a file cannot be read or written or the key is not a secret key.
bool signFile(const QString& filePath, const QByteArray& secretKey, QString* error = nullptr);

/// A new key pair; false when the library cannot be initialised.
bool makeKeyPair(QByteArray& publicKey, QByteArray& secretKey);

} // namespace signature
} // namespace zaf::server
