/*
 * Reads how an encrypted .xlsx package is protected, tests passwords against it and decrypts the
 * package. The constructor picks the agile or the standard scheme from the version numbers and
 * fills the members that the later calls use. keyFor() hashes the password, derives keys from the
 * hash and checks them against the stored verifier, and only a key it returned is meant for
 * decrypt(). The agile helpers are free functions that depend on their arguments and the block
 * constants alone.
 */
#include "sheets/crypto_ooxml.h"

#include "data/messages.h"
#include "sheets/sheeterrors.h"

#include <QXmlStreamReader>
#include <QtEndian>

using namespace Qt::Literals::StringLiterals;

namespace {

[[noreturn]] void fail(const char *detail)
{
    throw sheeterrors::damaged(QString::fromLatin1(detail));
}

std::optional<crypto::Hash> hashNamed(QStringView name)
{
    // The names must match exactly, including case; an unknown one gives nothing, which
    // readAgileParams() turns into an unsupported encryption error.
    if (name == u"SHA512") return crypto::Hash::Sha512;
    if (name == u"SHA384") return crypto::Hash::Sha384;
    if (name == u"SHA256") return crypto::Hash::Sha256;
    if (name == u"SHA1" || name == u"SHA-1") return crypto::Hash::Sha1;
    if (name == u"MD5") return crypto::Hash::Md5;
    return std::nullopt;
}

struct AgileParams {
    crypto::Hash hash = crypto::Hash::Sha1;
    int keyBits = 0, blockSize = 0, hashSize = 0;
    QByteArray salt;
};

// Serves both the keyData and the encryptedKey elements, which carry the same attributes.
AgileParams readAgileParams(const QXmlStreamAttributes &a)
{
    if (a.value(QLatin1StringView("cipherAlgorithm")) != u"AES" || a.value(QLatin1StringView("cipherChaining")) != u"ChainingModeCBC")
        throw sheeterrors::unsupportedEncryption();
    const auto hash = hashNamed(a.value(QLatin1StringView("hashAlgorithm")));
    if (!hash)
        throw sheeterrors::unsupportedEncryption();
    AgileParams p;
    p.hash = *hash;
    // A missing or malformed number becomes 0, which the checks below refuse.
    p.keyBits = a.value(QLatin1StringView("keyBits")).toInt();
    p.blockSize = a.value(QLatin1StringView("blockSize")).toInt();
    p.hashSize = a.value(QLatin1StringView("hashSize")).toInt();
    p.salt = QByteArray::fromBase64(a.value(QLatin1StringView("saltValue")).toLatin1());
    if (p.keyBits != 128 && p.keyBits != 192 && p.keyBits != 256)
        throw sheeterrors::unsupportedEncryption();
    if (p.blockSize != 16 || p.salt.size() < 1 || p.salt.size() > 64)
        fail("encryption description");
    // The declared size must be the digest's real length, such as 64 for SHA-512, since agileKey()
    // later cuts the decrypted verifier hash to it.
    if (p.hashSize != crypto::digestSize(p.hash))
        fail("encryption description hash size");
    return p;
}

} // namespace

namespace agile {

// These bytes go into the digests that make keys and initialisation vectors, so changing one makes
// existing files unreadable.
const QByteArray verifierInputBlock = QByteArray::fromHex("fea7d2763b4b9e79");
const QByteArray verifierHashBlock = QByteArray::fromHex("d7aa0f6d3061344e");
const QByteArray keyValueBlock = QByteArray::fromHex("146e0be7abacd0d6");
const QByteArray hmacKeyBlock = QByteArray::fromHex("5f2da7697cb39e93");
const QByteArray hmacValueBlock = QByteArray::fromHex("a0677f02b22c8433");

QByteArray fitted(QByteArray bytes, int size)
{
    // A 64-byte digest cut for a 32-byte key loses its second half; a 20-byte digest gains twelve
    // bytes of 0x36.
    if (bytes.size() >= size)
        return bytes.left(size);
    return bytes + QByteArray(size - bytes.size(), char(0x36));
}

QByteArray passwordHash(crypto::Hash hash, const QByteArray &salt, const QString &password, uint32_t spins)
{
    // The salt goes before the password, and in the loop the counter goes before the previous
    // hash. Either order reversed gives a different key.
    QByteArray h = crypto::digest(hash, salt, crypto::utf16le(password));
    QByteArray counter(4, Qt::Uninitialized);
    for (uint32_t i = 0; i < spins; ++i) {
        qToLittleEndian<uint32_t>(i, counter.data());
        h = crypto::digest(hash, counter, h);
    }
    return h;
}

QByteArray derivedKey(crypto::Hash hash, const QByteArray &passwordHash, const QByteArray &block, int bytes)
{
    // The block tells apart the keys made from one password hash, so the slow spinning is done
    // once for several keys.
    return fitted(crypto::digest(hash, passwordHash, block), bytes);
}

QByteArray dataIv(crypto::Hash hash, const QByteArray &keyDataSalt, const QByteArray &block, int blockSize)
{
    return fitted(crypto::digest(hash, keyDataSalt, block), blockSize);
}

} // namespace agile

OoxmlDecryptor::OoxmlDecryptor(const QByteArray &info)
{
    // Eight bytes cover the two version numbers and the four bytes after them, which
    // readStandard() reads as flags without another check.
    if (info.size() < 8)
        fail("encryption information too short");
    const auto *p = reinterpret_cast<const uint8_t *>(info.constData());
    const uint16_t major = qFromLittleEndian<uint16_t>(p);
    const uint16_t minor = qFromLittleEndian<uint16_t>(p + 2);
    // Version 4.4 is agile, with XML from byte 8 on. Minor version 2 is standard, whose reader
    // gets the whole stream because its offsets count from the start.
    if (major == 4 && minor == 4)
        readAgile(info.mid(8));
    else if ((major == 3 || major == 4) && minor == 2)
        readStandard(info);
    else
        throw sheeterrors::unsupportedEncryption();
}

void OoxmlDecryptor::readAgile(const QByteArray &xml)
{
    m_agile = true;
    bool haveData = false, haveKey = false;
    QXmlStreamReader reader(xml);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement)
            --depth;
        if (token != QXmlStreamReader::StartElement)
            continue;
        // The depth limit bounds the nesting accepted from a damaged file.
        if (++depth > sheeterrors::maxXmlNesting)
            throw sheeterrors::tooDeep(quotedValue(u"EncryptionInfo"_s));
        const QXmlStreamAttributes a = reader.attributes();
        if (reader.name() == u"keyData") {
            const AgileParams d = readAgileParams(a);
            m_dataHash = d.hash;
            m_dataBlockSize = d.blockSize;
            m_dataSalt = d.salt;
            haveData = true;
        } else if (reader.name() == u"encryptedKey" && !haveKey && a.hasAttribute(QLatin1StringView("spinCount"))) {
            // The first encryptedKey with a spinCount is used and later ones are passed over.
            const AgileParams k = readAgileParams(a);
            m_hash = k.hash;
            m_keyBytes = k.keyBits / 8;
            m_blockSize = k.blockSize;
            m_hashSize = k.hashSize;
            m_salt = k.salt;
            bool ok = false;
            // The count sets how many digests each password attempt costs, so it is limited before
            // any hashing starts.
            m_spinCount = a.value(QLatin1StringView("spinCount")).toUInt(&ok);
            if (!ok || m_spinCount > kMaxSpinCount)
                fail("encryption spin count");
            m_encryptedVerifierInput = QByteArray::fromBase64(a.value(QLatin1StringView("encryptedVerifierHashInput")).toLatin1());
            m_encryptedVerifierHash = QByteArray::fromBase64(a.value(QLatin1StringView("encryptedVerifierHashValue")).toLatin1());
            m_encryptedKey = QByteArray::fromBase64(a.value(QLatin1StringView("encryptedKeyValue")).toLatin1());
            haveKey = true;
        }
    }
    // An XML error is ignored once both elements have been read, so stray bytes after the
    // description do no harm.
    if (reader.hasError() && !(haveData && haveKey))
        fail("encryption description XML");
    // Only a certificate key encryptor: the file cannot be opened with a password.
    if (!haveKey)
        throw sheeterrors::unsupportedEncryption();
    if (!haveData)
        fail("encryption description without key data");
    // The encrypted values must be at least as long as the parts later taken from them; the
    // verifier input needs one AES block of 16 bytes.
    if (m_encryptedVerifierInput.size() < 16 || m_encryptedVerifierHash.size() < m_hashSize
        || m_encryptedKey.size() < m_keyBytes)
        fail("encryption verifier");
}

void OoxmlDecryptor::readStandard(const QByteArray &info)
{
    const auto *p = reinterpret_cast<const uint8_t *>(info.constData());
    const qsizetype size = info.size();
    const uint32_t flags = qFromLittleEndian<uint32_t>(p + 4);
    // fCryptoAPI and fAES must be set; fExternal means a third-party provider.
    if (!(flags & 0x04) || !(flags & 0x20) || (flags & 0x10))
        throw sheeterrors::unsupportedEncryption();
    if (size < 12)
        fail("encryption header");
    const uint32_t headerSize = qFromLittleEndian<uint32_t>(p + 8);
    // The fields read below end at byte 20 of the header, within the 32 required. The subtraction
    // cannot wrap, as size is at least 12 here.
    if (headerSize < 32 || headerSize > uint32_t(size - 12))
        fail("encryption header size");
    const uint8_t *header = p + 12;
    const uint32_t algId = qFromLittleEndian<uint32_t>(header + 8);
    const uint32_t algIdHash = qFromLittleEndian<uint32_t>(header + 12);
    const uint32_t keyBits = qFromLittleEndian<uint32_t>(header + 16);
    // Zero leaves the algorithm unnamed and is accepted; otherwise it must be one of the AES
    // identifiers, with SHA-1 as the hash.
    if ((algId != 0 && algId != 0x660E && algId != 0x660F && algId != 0x6610) || (algIdHash != 0 && algIdHash != 0x8004))
        throw sheeterrors::unsupportedEncryption();
    if (keyBits != 128 && keyBits != 192 && keyBits != 256)
        throw sheeterrors::unsupportedEncryption();
    m_keyBytes = int(keyBits / 8);
    // The standard scheme fixes the hash and the spin count, so they are set here instead of being
    // read.
    m_hash = crypto::Hash::Sha1;
    m_hashSize = 20;
    m_spinCount = 50000;

    // The verifier follows the header, so a 32-byte header puts it at byte 44.
    const qsizetype v = 12 + qsizetype(headerSize);
    // saltSize, salt[16], encryptedVerifier[16], verifierHashSize, encryptedVerifierHash[32]
    if (size < v + 4 + 16 + 16 + 4 + 32)
        fail("encryption verifier");
    if (qFromLittleEndian<uint32_t>(p + v) != 16)
        fail("encryption verifier salt size");
    // From v, the salt is at 4, the verifier at 20 and its hash at 40; the four bytes at 36 hold
    // the hash size.
    m_salt = info.mid(v + 4, 16);
    m_encryptedVerifierInput = info.mid(v + 20, 16);
    m_encryptedVerifierHash = info.mid(v + 40, 32);
}

QByteArray OoxmlDecryptor::iteratedHash(const QString &password) const
{
    // Computed once per password: the verifier and the key both start from it.
    return agile::passwordHash(m_hash, m_salt, password, m_spinCount);
}

std::optional<QByteArray> OoxmlDecryptor::keyFor(const QString &password) const
{
    return m_agile ? agileKey(password) : standardKey(password);
}

std::optional<QByteArray> OoxmlDecryptor::agileKey(const QString &password) const
{
    const QByteArray h = iteratedHash(password);
    // The salt also serves as the initialisation vector for all three values decrypted below.
    const QByteArray iv = agile::fitted(m_salt, m_blockSize);
    auto keyOf = [&](const QByteArray &block) { return agile::derivedKey(m_hash, h, block, m_keyBytes); };

    const QByteArray input = crypto::aesCbcDecrypt(keyOf(agile::verifierInputBlock), iv, m_encryptedVerifierInput);
    const QByteArray expected = crypto::aesCbcDecrypt(keyOf(agile::verifierHashBlock), iv, m_encryptedVerifierHash);
    // The verifier input is as long as the salt; what follows it in the decrypted blocks is
    // padding and is left out of the digest.
    if (input.size() < m_salt.size() || expected.size() < m_hashSize)
        return std::nullopt;
    // A wrong password decrypts to noise, whose digest does not match the stored one.
    if (crypto::digest(m_hash, input.left(m_salt.size())) != expected.left(m_hashSize))
        return std::nullopt;
    // The package key is stored encrypted under a key made from the password, so it is unwrapped
    // only after the password has passed the check.
    const QByteArray key = crypto::aesCbcDecrypt(keyOf(agile::keyValueBlock), iv, m_encryptedKey);
    if (key.size() < m_keyBytes)
        return std::nullopt;
    return key.left(m_keyBytes);
}

std::optional<QByteArray> OoxmlDecryptor::standardKey(const QString &password) const
{
    // The block number 0 is hashed in after the password hash, as four little-endian bytes.
    const QByteArray finalHash = crypto::digest(crypto::Hash::Sha1, iteratedHash(password), crypto::le32(0));
    QByteArray inner(64, char(0x36)), outer(64, char(0x5C));
    // Only the first 20 bytes of each buffer are changed by the digest; the other 44 keep their
    // fill value.
    for (int i = 0; i < finalHash.size(); ++i) {
        inner[i] = char(inner[i] ^ finalHash[i]);
        outer[i] = char(outer[i] ^ finalHash[i]);
    }
    // Two SHA-1 digests give 40 bytes, enough for the longest key of 32. A 16-byte key comes from
    // the first digest alone, while 24 and 32 bytes reach into the second.
    const QByteArray derived = crypto::digest(crypto::Hash::Sha1, inner) + crypto::digest(crypto::Hash::Sha1, outer);
    const QByteArray key = derived.left(m_keyBytes);
    const QByteArray verifier = crypto::aesEcbDecrypt(key, m_encryptedVerifierInput);
    const QByteArray verifierHash = crypto::aesEcbDecrypt(key, m_encryptedVerifierHash);
    if (verifier.size() != 16 || verifierHash.size() < 20)
        return std::nullopt;
    // The stored hash fills 32 bytes to suit the AES block size, but only 20 of them are the SHA-1
    // digest.
    if (crypto::digest(crypto::Hash::Sha1, verifier) != verifierHash.left(20))
        return std::nullopt;
    return key;
}

QByteArray OoxmlDecryptor::decrypt(const QByteArray &key, const QByteArray &encryptedPackage) const
{
    if (encryptedPackage.size() < 8)
        fail("encrypted package too short");
    // The first eight bytes are the unencrypted length of the package.
    const uint64_t size = qFromLittleEndian<uint64_t>(encryptedPackage.constData());
    const QByteArrayView data = QByteArrayView(encryptedPackage).sliced(8);
    // The declared size may not exceed what is there (the cipher text is padded up).
    if (size > uint64_t(data.size()))
        fail("encrypted package size");
    QByteArray out;
    if (!m_agile) {
        out = crypto::aesEcbDecrypt(key, data);
    } else {
        constexpr qsizetype segment = agile::kSegment;
        out.reserve(data.size());
        // A segment's vector comes from its index, so counting must start at 0 and follow the file
        // order. With 10,000 bytes the segments start at 0, 4096 and 8192, and the last holds 1808
        // bytes.
        for (qsizetype offset = 0, index = 0; offset < data.size(); offset += segment, ++index) {
            const QByteArray iv = agile::dataIv(m_dataHash, m_dataSalt, crypto::le32(uint32_t(index)), m_dataBlockSize);
            out += crypto::aesCbcDecrypt(key, iv, data.sliced(offset, std::min(segment, data.size() - offset)));
        }
    }
    // Decryption may return less than was declared; this test keeps a short package from being
    // passed on as whole.
    if (uint64_t(out.size()) < size)
        fail("encrypted package cut short");
    // Drops the padding that filled the last cipher block.
    out.truncate(qsizetype(size));
    return out;
}
