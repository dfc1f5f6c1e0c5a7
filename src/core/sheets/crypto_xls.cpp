/*
 * Reads the FILEPASS data into a method and its check values, tests a password against them and
 * then decrypts a workbook stream in place. The constructor fixes the method, and setPassword and
 * decryptStream branch on it. setPassword leaves its result in m_xorArray for XOR or in
 * m_passwordHash for both RC4 kinds, and decryptStream uses that without checking it. A wrong RC4
 * password still overwrites m_passwordHash, so decryption has to follow a call that returned true.
 */
#include "sheets/crypto_xls.h"

#include "sheets/crypto_primitives.h"
#include "sheets/sheeterrors.h"

#include <QtEndian>

namespace {

// Being noreturn, it can stand alone after a size check: the reads that follow run only when the
// bytes are there.
[[noreturn]] void fail(const char *detail)
{
    throw sheeterrors::damaged(QString::fromLatin1(detail));
}

// These read at any alignment but check no bounds, so the caller has to test the size first.
uint16_t u16(const char *p) { return qFromLittleEndian<uint16_t>(p); }
uint32_t u32(const char *p) { return qFromLittleEndian<uint32_t>(p); }

// Records that are never encrypted: BOF, FILEPASS, INTERFACEHDR, RRDHEAD,
// USREXCL, FILELOCK, RRDINFO.
bool isPlainRecord(uint16_t type)
{
    switch (type) {
    case 0x0809: case 0x002F: case 0x00E1: case 0x0138: case 0x0194: case 0x0195: case 0x0196:
        return true;
    default:
        return false;
    }
}

constexpr uint16_t kBoundSheet = 0x0085;
constexpr qsizetype kRc4Block = 1024;

// The tables of the XOR key derivation.
constexpr uint16_t kInitialCode[15] = {0xE1F0, 0x1D0F, 0xCC9C, 0x84C0, 0x110C, 0x0E10, 0xF1CE, 0x313E,
                                       0x1872, 0xE139, 0xD40F, 0x84F9, 0x280C, 0xA96A, 0x4EC3};
// One row for each password character and one column for each of its low seven bits, lowest bit
// first. Shorter passwords use the last rows.
constexpr uint16_t kXorMatrix[15][7] = {
    {0xAEFC, 0x4DD9, 0x9BB2, 0x2745, 0x4E8A, 0x9D14, 0x2A09}, {0x7B61, 0xF6C2, 0xFDA5, 0xEB6B, 0xC6F7, 0x9DCF, 0x2BBF},
    {0x4563, 0x8AC6, 0x05AD, 0x0B5A, 0x16B4, 0x2D68, 0x5AD0}, {0x0375, 0x06EA, 0x0DD4, 0x1BA8, 0x3750, 0x6EA0, 0xDD40},
    {0xD849, 0xA0B3, 0x5147, 0xA28E, 0x553D, 0xAA7A, 0x44D5}, {0x6F45, 0xDE8A, 0xAD35, 0x4A4B, 0x9496, 0x390D, 0x721A},
    {0xEB23, 0xC667, 0x9CEF, 0x29FF, 0x53FE, 0xA7FC, 0x5FD9}, {0x47D3, 0x8FA6, 0x0F6D, 0x1EDA, 0x3DB4, 0x7B68, 0xF6D0},
    {0xB861, 0x60E3, 0xC1C6, 0x93AD, 0x377B, 0x6EF6, 0xDDEC}, {0x45A0, 0x8B40, 0x06A1, 0x0D42, 0x1A84, 0x3508, 0x6A10},
    {0xAA51, 0x4483, 0x8906, 0x022D, 0x045A, 0x08B4, 0x1168}, {0x76B4, 0xED68, 0xCAF1, 0x85C3, 0x1BA7, 0x374E, 0x6E9C},
    {0x3730, 0x6E60, 0xDCC0, 0xA9A1, 0x4363, 0x86C6, 0x1DAD}, {0x3331, 0x6662, 0xCCC4, 0x89A9, 0x0373, 0x06E6, 0x0DCC},
    {0x1021, 0x2042, 0x4084, 0x8108, 0x1231, 0x2462, 0x48C4}};
// xorArray takes these from the start once the password runs out: a password of four bytes is
// followed by the first twelve.
constexpr uint8_t kXorPad[16] = {0xBB, 0xFF, 0xFF, 0xBA, 0xFF, 0xFF, 0xB9, 0x80,
                                 0x00, 0xBE, 0x0F, 0x00, 0xBF, 0x0F, 0x00, 0x00};

// Bits pushed out at the top return at the bottom: 0x81 turned by 2 gives 0x06.
uint8_t rotateLeft(uint8_t value, int bits) { return uint8_t((value << bits) | (value >> (8 - bits))); }

} // namespace

XlsDecryptor::XlsDecryptor(const QByteArray &filePass)
{
    const char *p = filePass.constData();
    const qsizetype size = filePass.size();
    if (size < 2)
        fail("FILEPASS record");
    const uint16_t type = u16(p);
    if (type == 0) {
        if (size < 6)
            fail("FILEPASS record");
        m_method = Method::Xor;
        m_xorKey = u16(p + 2);
        m_xorVerifier = u16(p + 4);
        return;
    }
    if (type != 1 || size < 6)
        throw sheeterrors::unsupportedEncryption();
    const uint16_t major = u16(p + 2), minor = u16(p + 4);
    if (major == 1 && minor == 1) {
        // Three fields of 16 bytes follow the six bytes of type and version: the salt at 6, the
        // verifier at 22 and its hash at 38, ending at 54.
        if (size < 6 + 48)
            fail("FILEPASS record");
        m_method = Method::Rc4;
        m_salt = filePass.mid(6, 16);
        m_encryptedVerifier = filePass.mid(22, 16);
        m_encryptedVerifierHash = filePass.mid(38, 16);
        return;
    }
    if (major < 2 || major > 4 || minor != 2)
        throw sheeterrors::unsupportedEncryption();
    // Flags, the header's size, the header, then the verifier.
    if (size < 14)
        fail("FILEPASS record");
    const uint32_t headerSize = u32(p + 10);
    // The lower bound keeps the fixed fields read below inside the header, and the upper bound
    // keeps the header inside the record. The check for 14 bytes above stops the subtraction from
    // going negative.
    if (headerSize < 32 || headerSize > uint32_t(size - 14))
        fail("FILEPASS encryption header");
    const char *header = p + 14;
    const uint32_t algId = u32(header + 8);
    const uint32_t algIdHash = u32(header + 12);
    const uint32_t keyBits = u32(header + 16);
    // Zero is accepted beside the one identifier allowed for each, because the code behind this
    // branch runs only RC4 and SHA-1.
    if ((algId != 0 && algId != 0x6801) || (algIdHash != 0 && algIdHash != 0x8004))
        throw sheeterrors::unsupportedEncryption();
    m_keyBits = keyBits == 0 ? 40 : int(keyBits);
    // Keys are cut from the hash in whole bytes, so a bit count that is not a multiple of 8 cannot
    // be used.
    if (m_keyBits < 40 || m_keyBits > 128 || m_keyBits % 8)
        throw sheeterrors::unsupportedEncryption();
    const qsizetype v = 14 + qsizetype(headerSize);
    // From v come the salt's size (4 bytes), the salt (16), the verifier (16), the hash's size (4)
    // and the hash (20), which gives the offsets 4, 20 and 40 below. The length is tested first so
    // that the salt's size can be read.
    if (size < v + 4 + 16 + 16 + 4 + 20 || u32(p + v) != 16)
        fail("FILEPASS encryption verifier");
    m_method = Method::CryptoApi;
    m_salt = filePass.mid(v + 4, 16);
    m_encryptedVerifier = filePass.mid(v + 20, 16);
    m_encryptedVerifierHash = filePass.mid(v + 40, 20);
}

QByteArray XlsDecryptor::xorPassword(const QString &password)
{
    QByteArray out;
    for (QChar c : password.left(15)) {
        // The low byte is kept unless it is zero: U+0627 gives 0x27, while U+0600 gives 0x06.
        const uint8_t low = uint8_t(c.unicode() & 0xFF);
        out.append(char(low ? low : uint8_t(c.unicode() >> 8)));
    }
    return out;
}

uint16_t XlsDecryptor::xorVerifier(const QByteArray &password)
{
    if (password.isEmpty())
        return 0;
    // Rotates within 15 bits, bit 14 coming round to bit 0: 0x4001 gives 0x0003.
    auto rotate15 = [](uint16_t v) { return uint16_t(((v & 0x4000) ? 1 : 0) | ((v << 1) & 0x7FFF)); };
    uint16_t verifier = 0;
    // Runs from the last character to the first, and the length goes in after them. For "a" (0x61)
    // the verifier is 0x0061, then 0x00C2 ^ 1 = 0x00C3, and the final constant makes it 0xCE88.
    for (qsizetype i = password.size() - 1; i >= 0; --i)
        verifier = uint16_t(rotate15(verifier) ^ uint8_t(password[i]));
    verifier = uint16_t(rotate15(verifier) ^ uint16_t(password.size()));
    return uint16_t(verifier ^ 0xCE4B);
}

uint16_t XlsDecryptor::xorKey(const QByteArray &password)
{
    if (password.isEmpty())
        return 0;
    const qsizetype length = std::min<qsizetype>(password.size(), 15);
    uint16_t key = kInitialCode[length - 1];
    // Lines the password up with the end of the table, so the last character always uses row 14:
    // three characters use rows 12 to 14.
    qsizetype line = 15 - length;
    for (qsizetype i = 0; i < length; ++i, ++line) {
        uint8_t c = uint8_t(password[i]);
        // Seven columns mean that the top bit of the character has no effect. "a" (0x61) has bits
        // 0, 5 and 6 set, so 0xE1F0 is mixed with 0x1021, 0x2462 and 0x48C4 and the key is 0x9D77.
        for (uint16_t bit : kXorMatrix[line]) {
            if (c & 1)
                key ^= bit;
            c >>= 1;
        }
    }
    return key;
}

std::array<uint8_t, 16> XlsDecryptor::xorArray(const QByteArray &password)
{
    // The password, padded with the fixed bytes, mixed with the key's bytes.
    const qsizetype length = std::min<qsizetype>(password.size(), 15);
    const uint16_t key = xorKey(password);
    std::array<uint8_t, 16> out{};
    for (int i = 0; i < 16; ++i) {
        const uint8_t plain = i < length ? uint8_t(password[i]) : kXorPad[i - length];
        // Even positions take the key's low byte and odd ones its high byte. For "a" with key
        // 0x9D77 the first entry is 0x61 ^ 0x77 = 0x16, turned left by 2 into 0x58.
        const uint8_t keyByte = (i & 1) ? uint8_t(key >> 8) : uint8_t(key & 0xFF);
        out[size_t(i)] = rotateLeft(uint8_t(plain ^ keyByte), 2);
    }
    return out;
}

// Builds on m_passwordHash, so it has a meaning only once setPassword has filled that in. Each
// block number gives its own key.
QByteArray XlsDecryptor::blockKey(uint32_t block) const
{
    if (m_method == Method::Rc4) {
        const QByteArray h = crypto::digest(crypto::Hash::Md5, m_passwordHash, crypto::le32(block));
        return h.left(16);
    }
    return cryptoApiBlockKey(m_passwordHash, block, m_keyBits);
}

QByteArray XlsDecryptor::cryptoApiPasswordHash(const QByteArray &salt, const QString &password)
{
    return crypto::digest(crypto::Hash::Sha1, salt, crypto::utf16le(password.left(255)));
}

QByteArray XlsDecryptor::cryptoApiBlockKey(const QByteArray &passwordHash, uint32_t block, int keyBits)
{
    const QByteArray h = crypto::digest(crypto::Hash::Sha1, passwordHash, crypto::le32(block));
    // A 40-bit key is used as 128 bits whose last 88 are zero.
    if (keyBits == 40)
        return h.left(5) + QByteArray(11, '\0');
    return h.left(keyBits / 8);
}

bool XlsDecryptor::setPassword(const QString &password)
{
    if (m_method == Method::Xor) {
        const QByteArray bytes = xorPassword(password);
        // Both numbers have to match. An empty password yields zero for both, so it passes only
        // when the record holds two zeros.
        if (xorKey(bytes) != m_xorKey || xorVerifier(bytes) != m_xorVerifier)
            return false;
        m_xorArray = xorArray(bytes);
        return true;
    }
    const QByteArray unicode = crypto::utf16le(password.left(255));
    if (m_method == Method::Rc4) {
        // The first five bytes of the password's hash and the salt, sixteen times over.
        const QByteArray start = crypto::digest(crypto::Hash::Md5, unicode).left(5) + m_salt;
        m_passwordHash = crypto::digest(crypto::Hash::Md5, start.repeated(16)).left(5);
    } else {
        m_passwordHash = cryptoApiPasswordHash(m_salt, password);
    }
    // The verifier and its hash were encrypted as one run under the key of block 0. One RC4 state
    // has to decrypt them in this order, as a fresh one for the hash would start the key stream
    // over.
    crypto::Rc4 rc4(blockKey(0));
    // Working on copies keeps the encrypted members intact, so another password can be tried on
    // the same object.
    QByteArray verifier = m_encryptedVerifier;
    QByteArray hash = m_encryptedVerifierHash;
    rc4.apply(reinterpret_cast<uint8_t *>(verifier.data()), verifier.size());
    rc4.apply(reinterpret_cast<uint8_t *>(hash.data()), hash.size());
    const auto algorithm = m_method == Method::Rc4 ? crypto::Hash::Md5 : crypto::Hash::Sha1;
    return crypto::digest(algorithm, verifier) == hash;
}

void XlsDecryptor::decryptStream(QByteArray &stream) const
{
    auto *data = reinterpret_cast<uint8_t *>(stream.data());
    const qsizetype size = stream.size();

    // RC4 runs over the whole stream, headers and plain records included, and
    // starts afresh with a new key every 1024 bytes.
    uint32_t block = 0;
    crypto::Rc4 rc4(m_method == Method::Xor ? QByteArray() : blockKey(0));
    qsizetype keyPosition = 0;  // stream offset the RC4 state stands at
    auto decryptRange = [&](qsizetype from, qsizetype to, qsizetype recordSize) {
        if (m_method == Method::Xor) {
            // The index depends on the stream offset plus the record's full length: offset 20 in a
            // record of 10 bytes uses entry 14. The rotation has to come before the XOR.
            for (qsizetype at = from; at < to; ++at)
                data[at] = uint8_t(rotateLeft(data[at], 3) ^ m_xorArray[size_t((at + recordSize) % 16)]);
            return;
        }
        qsizetype at = from;
        while (at < to) {
            const uint32_t wanted = uint32_t(at / kRc4Block);
            // RC4 cannot run backwards, so a new block, or an offset before the current one, needs
            // a fresh state at the block's start.
            if (wanted != block || keyPosition > at) {
                block = wanted;
                rc4 = crypto::Rc4(blockKey(block));
                keyPosition = qsizetype(block) * kRc4Block;
            }
            // Runs over the headers and plain bytes that lie between the last decrypted byte and
            // this one.
            rc4.skip(at - keyPosition);
            // Stops at the block's end. A range from 1000 to 1100 is done as 1000 to 1024 under
            // key 0, then 1024 to 1100 under key 1.
            const qsizetype end = std::min(to, (qsizetype(block) + 1) * kRc4Block);
            rc4.apply(data + at, end - at);
            keyPosition = end;
            at = end;
        }
    };

    qsizetype pos = 0;
    while (pos + 4 <= size) {
        const uint16_t type = qFromLittleEndian<uint16_t>(data + pos);
        const qsizetype length = qFromLittleEndian<uint16_t>(data + pos + 2);
        const qsizetype start = pos + 4;
        // A record cut off by the end of the stream is decrypted as far as it goes, and the step
        // below then ends the loop.
        const qsizetype end = std::min(size, start + length);
        if (!isPlainRecord(type)) {
            // A sheet's stream offset in BOUNDSHEET stays plain.
            const qsizetype from = type == kBoundSheet ? std::min(end, start + 4) : start;
            decryptRange(from, end, length);
        }
        // Moves on by at least the four header bytes, so empty records cannot stall the loop.
        pos = start + length;
    }
}
