#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

// The open password of an .xls: the FILEPASS record at the start of the
// workbook stream says how the rest of the stream is protected: XOR
// obfuscation, RC4 with an MD5 key, or RC4 through CryptoAPI (SHA-1, 40 or 128
// bits). Record headers stay readable; record data is encrypted by its
// position in the stream.
class XlsDecryptor {
public:
    enum class Method { Xor, Rc4, CryptoApi };

    // Reads the FILEPASS record's data. Throws sheeterrors::damaged or
    // sheeterrors::unsupportedEncryption.
    explicit XlsDecryptor(const QByteArray &filePass);

    Method method() const { return m_method; }
    int keyBits() const { return m_keyBits; }

    // False when the password is wrong.
    bool setPassword(const QString &password);
    // Decrypts the workbook stream in place (the password must be set).
    void decryptStream(QByteArray &stream) const;

    // The XOR obfuscation's key and verifier of a password, and its array.
    static uint16_t xorKey(const QByteArray &password);
    static uint16_t xorVerifier(const QByteArray &password);
    static std::array<uint8_t, 16> xorArray(const QByteArray &password);
    // RC4 through CryptoAPI: the hash of the salt and the password, and from
    // it the key of each 1024-byte block of the stream.
    static QByteArray cryptoApiPasswordHash(const QByteArray &salt, const QString &password);
    static QByteArray cryptoApiBlockKey(const QByteArray &passwordHash, uint32_t block, int keyBits);
    // The single-byte form of a password that XOR obfuscation works on.
    static QByteArray xorPassword(const QString &password);

private:
    QByteArray blockKey(uint32_t block) const;

    Method m_method = Method::Rc4;
    int m_keyBits = 128;
    uint16_t m_xorKey = 0, m_xorVerifier = 0;
    QByteArray m_salt, m_encryptedVerifier, m_encryptedVerifierHash;
    QByteArray m_passwordHash;  // the part of the key derivation shared by every block
    std::array<uint8_t, 16> m_xorArray{};
};
