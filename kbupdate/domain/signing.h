#pragma once
// Ed25519 signatures of the information file and SHA-256 of the published files.
#include "core/result.h"

#include <QByteArray>

class QIODevice;

namespace kb::update {

struct KeyPair {
    QByteArray privatePem; // PKCS#8 PEM, for the publisher only
    QByteArray publicKey;  // raw 32 bytes
};

Result<KeyPair> generateKeyPair();
// The raw public key of a PEM private key.
Result<QByteArray> publicKeyOf(const QByteArray &privatePem);

// The detached signature as one line of base64 text.
Result<QByteArray> signData(const QByteArray &data, const QByteArray &privatePem);
// True only for a well-formed signature of exactly these bytes under the given raw public key.
bool verifySignature(const QByteArray &data, const QByteArray &signatureText, const QByteArray &publicKey);

// Lower-case hex SHA-256 of a file; an error text when it cannot be read.
Result<QString> sha256OfFile(const QString &path);

} // namespace kb::update
