#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstdint>

// The hashes and ciphers that open passwords need, over OpenSSL's libcrypto,
// plus RC4, which OpenSSL 3 keeps in its legacy provider: ours is small and
// saves the Windows build from shipping that provider.
namespace crypto {

enum class Hash { Md5, Sha1, Sha256, Sha384, Sha512 };

// A digest of the parts joined together.
QByteArray digest(Hash hash, QByteArrayView a, QByteArrayView b = {});
int digestSize(Hash hash);

// AES without padding; data must be a whole number of 16-byte blocks
// (a trailing partial block is left out). An empty result means the key size
// is not 16, 24 or 32 bytes.
QByteArray aesEcbDecrypt(QByteArrayView key, QByteArrayView data);
QByteArray aesCbcDecrypt(QByteArrayView key, QByteArrayView iv, QByteArrayView data);
// The writers' side (and the round trips in tests).
QByteArray aesCbcEncrypt(QByteArrayView key, QByteArrayView iv, QByteArrayView data);
QByteArray aesEcbEncrypt(QByteArrayView key, QByteArrayView data);

// HMAC of the data under the key.
QByteArray hmac(Hash hash, QByteArrayView key, QByteArrayView data);
// Bytes from the system's secure random source. Throws AppError when it has none.
QByteArray randomBytes(int count);
// A password as the key derivations hash it: UTF-16, little-endian.
QByteArray utf16le(const QString &text);

// A four-byte little-endian number, as the key derivations append it.
QByteArray le32(uint32_t value);

class Rc4 {
public:
    explicit Rc4(QByteArrayView key);
    void apply(uint8_t *data, qsizetype length); // encrypts and decrypts alike
    void skip(qsizetype length);

private:
    uint8_t m_s[256];
    uint8_t m_i = 0, m_j = 0;
};

} // namespace crypto

// The passwords an open tries in turn: the one given, then Excel's built-in
// default password ("VelvetSweatshop"), which alone is tried for an empty one.
// Both readers (the .xls stream and the encrypted .xlsx package) try this list.
QStringList passwordsToTry(const QString &password);
