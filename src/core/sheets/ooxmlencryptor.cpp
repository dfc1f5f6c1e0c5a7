/*
 * Encrypts a finished workbook package with a password, using SHA-512 and AES-256 in CBC mode, and
 * returns it inside a compound file. A random secret encrypts the package, and keys derived from
 * the password encrypt that secret and a verifier. The order counts: the HMAC covers the encrypted
 * stream, so it comes after the package, and the XML description comes last because it carries the
 * salts and encrypted values. The agile helpers derive the keys and vectors, and CfbWriter gathers
 * the streams into the result.
 */
#include "sheets/ooxmlencryptor.h"

#include "base/apperror.h"
#include "sheets/cfbwriter.h"
#include "sheets/crypto_ooxml.h"
#include "sheets/crypto_primitives.h"

#include <QtEndian>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr crypto::Hash kHash = crypto::Hash::Sha512;
// params spells the same sizes out as text, so a change here has to be made there too, or the file
// would describe itself wrongly.
constexpr int kKeyBytes = 32, kBlock = 16, kHashSize = 64, kSalt = 16;

QByteArray le(quint32 v)
{
    return crypto::le32(v);
}

// A length-prefixed UTF-16 string padded to four bytes (UNICODE-LP-P4).
QByteArray lpString(const QString &text)
{
    QByteArray chars = crypto::utf16le(text);
    // The prefix counts bytes before padding. Five characters give a prefix of 10 and 14 bytes in
    // all, padded to 16.
    QByteArray out = le(quint32(chars.size())) + chars;
    while (out.size() % 4)
        out.append('\0');
    return out;
}

// The data space streams: the package is transformed by strong encryption.
void addDataSpaces(CfbWriter &file)
{
    const QByteArray v100 = QByteArray::fromHex("01000000"); // major 1, minor 0
    file.addStream(u"\u0006DataSpaces/Version"_s, lpString(u"Microsoft.Container.DataSpaces"_s) + v100 + v100 + v100);
    // The names form a chain: this entry ties the EncryptedPackage stream to a data space, whose
    // stream names the transform, whose name is in turn the folder of the Primary stream. Renaming
    // one link breaks the chain.
    QByteArray entry = le(1) + le(0) + lpString(u"EncryptedPackage"_s) + lpString(u"StrongEncryptionDataSpace"_s);
    // The entry's length includes its own four-byte field, hence the 4 added.
    file.addStream(u"\u0006DataSpaces/DataSpaceMap"_s, le(8) + le(1) + le(quint32(entry.size() + 4)) + entry);
    file.addStream(u"\u0006DataSpaces/DataSpaceInfo/StrongEncryptionDataSpace"_s,
                   le(8) + le(1) + lpString(u"StrongEncryptionTransform"_s));
    const QByteArray id = lpString(u"{FF9A3F03-56EF-4613-BDD5-5A41C1D07246}"_s);
    // This length covers itself, the number after it and the identifier, but not the name that
    // follows.
    QByteArray primary = le(quint32(8 + id.size())) + le(1) + id +
                         lpString(u"Microsoft.Container.EncryptionTransform"_s) + v100 + v100 + v100;
    primary += le(0) + le(0) + le(0) + le(4); // no name, block size 0, cipher mode 0, reserved 4
    file.addStream(u"\u0006DataSpaces/TransformInfo/StrongEncryptionTransform/\u0006Primary"_s, primary);
}

QByteArray sealed(const QByteArray &key, const QByteArray &iv, QByteArray data)
{
    // aesCbcEncrypt leaves out a trailing partial block, so without these zeros the end of the
    // data would be lost. Data already in whole blocks gains nothing.
    while (data.size() % kBlock)
        data.append('\0');
    return crypto::aesCbcEncrypt(key, iv, data);
}

QString b64(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

QString params(const QByteArray &salt)
{
    return uR"(saltSize="16" blockSize="16" keyBits="256" hashSize="64" cipherAlgorithm="AES" cipherChaining="ChainingModeCBC" hashAlgorithm="SHA512" saltValue="%1")"_s
        .arg(b64(salt));
}

} // namespace

QByteArray ooxmlencryptor::encrypt(const QByteArray &package, const QString &password, quint32 spins)
{
    const QByteArray secret = crypto::randomBytes(kKeyBytes);
    // The two salts are not interchangeable: this one goes into the vectors of the package and the
    // integrity values, the next into the password's hash and vector. Each is written to its own
    // XML element.
    const QByteArray dataSalt = crypto::randomBytes(kSalt);
    const QByteArray keySalt = crypto::randomBytes(kSalt);

    // The package: its size, then 4096-byte segments, each under its own vector.
    QByteArray encrypted(8, '\0');
    // The true size has to be stored, since it tells a reader where the package ends and the zero
    // padding begins.
    qToLittleEndian<quint64>(quint64(package.size()), encrypted.data());
    for (qsizetype at = 0, index = 0; at < package.size(); at += agile::kSegment, ++index) {
        // The segment's number goes into the vector, so equal segments do not encrypt to equal
        // bytes.
        const QByteArray iv = agile::dataIv(kHash, dataSalt, crypto::le32(quint32(index)), kBlock);
        encrypted += sealed(secret, iv, package.mid(at, agile::kSegment));
    }
    // A failed encryption returns an empty array and would silently drop a segment; the total
    // shows it. For 5000 bytes the segments give 4096 and 912, and with the prefix 5016.
    if (encrypted.size() != 8 + ((package.size() + kBlock - 1) / kBlock) * kBlock)
        throw AppError(u"رمز فايل اکسل ساخته نشد"_s);

    // Data integrity: an HMAC of the encrypted stream under a random key.
    const QByteArray hmacKey = crypto::randomBytes(kHashSize);
    // The HMAC takes in the size prefix and the padding, so the stream must not change after this
    // point.
    const QByteArray hmacValue = crypto::hmac(kHash, hmacKey, encrypted);
    const QByteArray encryptedHmacKey =
        sealed(secret, agile::dataIv(kHash, dataSalt, agile::hmacKeyBlock, kBlock), hmacKey);
    const QByteArray encryptedHmacValue =
        sealed(secret, agile::dataIv(kHash, dataSalt, agile::hmacValueBlock, kBlock), hmacValue);

    // The password's key encrypts the verifier and the secret key.
    const QByteArray h = agile::passwordHash(kHash, keySalt, password, spins);
    const QByteArray iv = agile::fitted(keySalt, kBlock);
    const QByteArray verifier = crypto::randomBytes(kSalt);
    // The verifier and its digest let a reader test a password by decrypting both and comparing,
    // without touching the package.
    const QByteArray verifierInput =
        sealed(agile::derivedKey(kHash, h, agile::verifierInputBlock, kKeyBytes), iv, verifier);
    const QByteArray verifierHash =
        sealed(agile::derivedKey(kHash, h, agile::verifierHashBlock, kKeyBytes), iv, crypto::digest(kHash, verifier));
    const QByteArray keyValue = sealed(agile::derivedKey(kHash, h, agile::keyValueBlock, kKeyBytes), iv, secret);

    // The spin count written here has to be the one given to passwordHash, or a reader would
    // derive other keys. Each arg call applies only to the literal just before it, not to the text
    // already joined.
    const QString xml =
        uR"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"_s + u"\r\n"_s +
        uR"(<encryption xmlns="http://schemas.microsoft.com/office/2006/encryption" xmlns:p="http://schemas.microsoft.com/office/2006/keyEncryptor/password" xmlns:c="http://schemas.microsoft.com/office/2006/keyEncryptor/certificate">)"_s +
        u"<keyData "_s + params(dataSalt) + u"/>"_s +
        uR"(<dataIntegrity encryptedHmacKey="%1" encryptedHmacValue="%2"/>)"_s.arg(b64(encryptedHmacKey),
                                                                                   b64(encryptedHmacValue)) +
        uR"(<keyEncryptors><keyEncryptor uri="http://schemas.microsoft.com/office/2006/keyEncryptor/password">)"_s +
        uR"(<p:encryptedKey spinCount="%1" )"_s.arg(spins) + params(keySalt) +
        uR"( encryptedVerifierHashInput="%1" encryptedVerifierHashValue="%2" encryptedKeyValue="%3"/>)"_s.arg(
            b64(verifierInput), b64(verifierHash), b64(keyValue)) +
        u"</keyEncryptor></keyEncryptors></encryption>"_s;
    QByteArray info = QByteArray::fromHex("0400040040000000") + xml.toUtf8();

    CfbWriter file;
    addDataSpaces(file);
    file.addStream(u"EncryptionInfo"_s, info);
    // The name has to match the one in the data space map, and the bytes have to be those the HMAC
    // was taken over.
    file.addStream(u"EncryptedPackage"_s, encrypted);
    return file.bytes();
}
