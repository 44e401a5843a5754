/*
 * Signs and verifies data with Ed25519 through OpenSSL. Private keys travel as PEM text, public
 * keys as raw bytes and signatures as Base64 text; a pair from generateKeyPair() feeds signData()
 * with one half and verifySignature() with the other. OpenSSL objects live in unique_ptr handles,
 * so each early return frees them. sha256OfFile() stands apart from the keys and gives a file's
 * digest in the hex form that Staging::add() compares.
 */
#include "signing.h"

#include <QCryptographicHash>
#include <QFile>
#include <memory>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace kb::update {
namespace {

// Both sizes are fixed by Ed25519 and counted in raw bytes; as Base64 a signature has 88
// characters.
constexpr int publicKeySize = 32;
constexpr int signatureSize = 64;

struct PkeyFree {
    void operator()(EVP_PKEY *k) const { EVP_PKEY_free(k); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX *c) const { EVP_MD_CTX_free(c); }
};
struct BioFree {
    void operator()(BIO *b) const { BIO_free(b); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;
using Bio = std::unique_ptr<BIO, BioFree>;

Status keyError() {
    return Status::failure(QStringLiteral("Der private Schlüssel ist kein gültiger Ed25519-Schlüssel."));
}

// Gives an empty handle for unreadable PEM and also for a valid key of another kind, such as RSA;
// callers turn both into keyError(). The BIO reads `pem` in place without copying it.
Pkey readPrivateKey(const QByteArray &pem) {
    Bio bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    if (!bio)
        return {};
    Pkey key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
    if (key && EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
        return {};
    return key;
}

Result<QByteArray> rawPublicKey(EVP_PKEY *key) {
    QByteArray raw(publicKeySize, '\0');
    // Goes in as the size of the buffer and comes back as the number of bytes written.
    size_t len = size_t(raw.size());
    if (EVP_PKEY_get_raw_public_key(key, reinterpret_cast<unsigned char *>(raw.data()), &len) != 1 ||
        len != size_t(publicKeySize))
        return keyError();
    return raw;
}

} // namespace

Result<KeyPair> generateKeyPair() {
    Pkey key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
    if (!key)
        return Status::failure(QStringLiteral("Es konnte kein Schlüsselpaar erzeugt werden."));
    Bio bio(BIO_new(BIO_s_mem()));
    // Without a cipher the PEM is written unencrypted, so readPrivateKey() can load it with no
    // passphrase.
    if (!bio || PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return Status::failure(QStringLiteral("Es konnte kein Schlüsselpaar erzeugt werden."));
    char *data = nullptr;
    // `data` points into memory owned by `bio`; the QByteArray built for the result copies it
    // before `bio` is freed.
    const long len = BIO_get_mem_data(bio.get(), &data);
    Result<QByteArray> pub = rawPublicKey(key.get());
    if (!pub)
        return pub.status();
    return KeyPair{QByteArray(data, qsizetype(len)), pub.value()};
}

Result<QByteArray> publicKeyOf(const QByteArray &privatePem) {
    const Pkey key = readPrivateKey(privatePem);
    if (!key)
        return keyError();
    return rawPublicKey(key.get());
}

Result<QByteArray> signData(const QByteArray &data, const QByteArray &privatePem) {
    const Pkey key = readPrivateKey(privatePem);
    if (!key)
        return keyError();
    MdCtx ctx(EVP_MD_CTX_new());
    QByteArray sig(signatureSize, '\0');
    size_t len = size_t(sig.size());
    // Ed25519 does its own hashing, so no digest is named, and the data must be passed in one call
    // instead of in pieces.
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char *>(sig.data()), &len,
                       reinterpret_cast<const unsigned char *>(data.constData()), size_t(data.size())) != 1 ||
        len != size_t(signatureSize))
        return Status::failure(QStringLiteral("Die Update-Informationen konnten nicht signiert werden."));
    return sig.toBase64();
}

// Every failure, from a key of the wrong length to a signature that does not match, gives the same
// false.
bool verifySignature(const QByteArray &data, const QByteArray &signatureText, const QByteArray &publicKey) {
    if (publicKey.size() != publicKeySize)
        return false;
    // Trimming accepts a line break at the end of the text, while any stray character inside it is
    // refused instead of skipped.
    const auto decoded =
        QByteArray::fromBase64Encoding(signatureText.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != signatureSize)
        return false;
    const Pkey key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                               reinterpret_cast<const unsigned char *>(publicKey.constData()),
                                               size_t(publicKey.size())));
    MdCtx ctx(EVP_MD_CTX_new());
    if (!key || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // OpenSSL returns 0 for a mismatch and may return a negative value for an error, so only
    // exactly 1 counts as valid.
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char *>(decoded.decoded.constData()),
                            size_t(decoded.decoded.size()),
                            reinterpret_cast<const unsigned char *>(data.constData()),
                            size_t(data.size())) == 1;
}

Result<QString> sha256OfFile(const QString &path) {
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // addData() reads the device to its end in blocks, so large files need little memory. An empty
    // file is no error and gives the digest of no data.
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return Status::failure(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(path));
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace kb::update
