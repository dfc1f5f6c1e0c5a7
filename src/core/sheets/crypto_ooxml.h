#pragma once

#include "sheets/crypto_primitives.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The agile key derivation, shared by the reader and the writer.
namespace agile {
// Block keys of the derived keys and of the data integrity's initialisation vectors.
extern const QByteArray verifierInputBlock, verifierHashBlock, keyValueBlock, hmacKeyBlock, hmacValueBlock;
constexpr int kSegment = 4096; // the package is encrypted in segments of this size

// The password hashed with the salt, then `spins` times with a counter.
QByteArray passwordHash(crypto::Hash hash, const QByteArray &salt, const QString &password, uint32_t spins);
// The key of one purpose (its block key) from the password hash, `bytes` long.
QByteArray derivedKey(crypto::Hash hash, const QByteArray &passwordHash, const QByteArray &block, int bytes);
// The initialisation vector of a package segment, or of the integrity values (block key given).
QByteArray dataIv(crypto::Hash hash, const QByteArray &keyDataSalt, const QByteArray &block, int blockSize);
// Cut to the size wanted, or padded with 0x36 bytes.
QByteArray fitted(QByteArray bytes, int size);
} // namespace agile

// An .xlsx protected by an open password is a compound file with two
// streams: EncryptionInfo (how the key is made from the password) and
// EncryptedPackage (the zip, encrypted). Agile encryption (an XML
// description, usually SHA-512 and AES-CBC) and standard encryption (SHA-1,
// AES-ECB) are read.
class OoxmlDecryptor {
public:
    // Reads the EncryptionInfo stream. Throws sheeterrors::damaged or
    // sheeterrors::unsupportedEncryption.
    explicit OoxmlDecryptor(const QByteArray &encryptionInfo);

    bool isAgile() const { return m_agile; }
    uint32_t spinCount() const { return m_spinCount; }

    // The package key when the password is right, nothing when it is wrong.
    std::optional<QByteArray> keyFor(const QString &password) const;
    // The zip package. Throws sheeterrors::damaged.
    QByteArray decrypt(const QByteArray &key, const QByteArray &encryptedPackage) const;

    // The largest spin count accepted: Office writes 100,000 and the format
    // allows at most ten million; more is a damaged file, not work to do.
    static constexpr uint32_t kMaxSpinCount = 10'000'000;

private:
    void readAgile(const QByteArray &xml);
    void readStandard(const QByteArray &info);
    QByteArray iteratedHash(const QString &password) const;
    std::optional<QByteArray> agileKey(const QString &password) const;
    std::optional<QByteArray> standardKey(const QString &password) const;

    bool m_agile = false;
    uint32_t m_spinCount = 0;
    // The password key encryptor (agile) or the header and verifier (standard).
    crypto::Hash m_hash = crypto::Hash::Sha1;
    int m_keyBytes = 16;
    int m_blockSize = 16;
    int m_hashSize = 20;
    QByteArray m_salt;
    QByteArray m_encryptedVerifierInput;
    QByteArray m_encryptedVerifierHash;
    QByteArray m_encryptedKey;
    // The package's own parameters (agile keyData).
    crypto::Hash m_dataHash = crypto::Hash::Sha1;
    int m_dataBlockSize = 16;
    QByteArray m_dataSalt;
};
