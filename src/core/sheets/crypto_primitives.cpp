/*
 * Wraps OpenSSL's digest, HMAC, AES and random calls in functions that take byte views and return
 * byte arrays, with RC4 written out by hand. The four AES functions differ only in what they pass
 * to runAes, which picks the cipher from the key's length. A failed digest, HMAC or AES call gives
 * an empty array, so callers have to look at the size, while randomBytes throws. An Rc4 object
 * carries its position from call to call, so the order of apply and skip decides the bytes that
 * come out.
 */
#include "sheets/crypto_primitives.h"

#include "base/apperror.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <memory>

namespace crypto {

namespace {

const EVP_MD *mdOf(Hash hash)
{
    switch (hash) {
    case Hash::Md5:
        return EVP_md5();
    case Hash::Sha1:
        return EVP_sha1();
    case Hash::Sha256:
        return EVP_sha256();
    case Hash::Sha384:
        return EVP_sha384();
    case Hash::Sha512:
        return EVP_sha512();
    }
    // Reached only by a value outside the enumeration, since each enumerator returns above.
    return EVP_sha1();
}

const EVP_CIPHER *aesOf(qsizetype keySize, bool cbc)
{
    switch (keySize) {
    case 16:
        return cbc ? EVP_aes_128_cbc() : EVP_aes_128_ecb();
    case 24:
        return cbc ? EVP_aes_192_cbc() : EVP_aes_192_ecb();
    case 32:
        return cbc ? EVP_aes_256_cbc() : EVP_aes_256_ecb();
    default:
        return nullptr;
    }
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

QByteArray runAes(QByteArrayView key, QByteArrayView iv, QByteArrayView data, bool cbc, bool encrypt)
{
    const EVP_CIPHER *cipher = aesOf(key.size(), cbc);
    // ECB passes an empty vector, so the length is checked for CBC alone, where OpenSSL reads 16
    // bytes from the pointer without knowing the view's size.
    if (!cipher || (cbc && iv.size() < 16))
        return {};
    // 37 bytes become 32 here; fewer than 16 become 0 and give an empty result.
    const qsizetype length = data.size() - data.size() % 16;
    if (length <= 0)
        return {};
    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx ||
        EVP_CipherInit_ex(ctx.get(), cipher, nullptr, reinterpret_cast<const unsigned char *>(key.data()),
                          cbc ? reinterpret_cast<const unsigned char *>(iv.data()) : nullptr, encrypt ? 1 : 0) != 1)
        return {};
    // With padding on, encryption would add a block and decryption would hold the last one back
    // for a final call. With it off, each update writes as many bytes as it reads, which the loop
    // checks.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    QByteArray out(length, Qt::Uninitialized);
    auto *dst = reinterpret_cast<unsigned char *>(out.data());
    const auto *src = reinterpret_cast<const unsigned char *>(data.data());
    // EVP takes an int length: feed large inputs in pieces.
    qsizetype done = 0;
    while (done < length) {
        // The limit of 1 << 30 fits an int and is a multiple of 16, so no piece ends inside a
        // block.
        const int piece = int(std::min<qsizetype>(length - done, 1 << 30));
        int written = 0;
        if (EVP_CipherUpdate(ctx.get(), dst + done, &written, src + done, piece) != 1 || written != piece)
            return {};
        done += piece;
    }
    return out;
}

} // namespace

// Both parts go through one context, which hashes a followed by b without building a joined copy.
QByteArray digest(Hash hash, QByteArrayView a, QByteArrayView b)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), mdOf(hash), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), a.data(), size_t(a.size())) != 1 ||
        EVP_DigestUpdate(ctx.get(), b.data(), size_t(b.size())) != 1 || EVP_DigestFinal_ex(ctx.get(), out, &size) != 1)
        return {};
    return QByteArray(reinterpret_cast<const char *>(out), int(size));
}

int digestSize(Hash hash)
{
    return EVP_MD_get_size(mdOf(hash));
}

QByteArray aesEcbDecrypt(QByteArrayView key, QByteArrayView data)
{
    return runAes(key, {}, data, false, false);
}
QByteArray aesCbcDecrypt(QByteArrayView key, QByteArrayView iv, QByteArrayView data)
{
    return runAes(key, iv, data, true, false);
}
QByteArray aesCbcEncrypt(QByteArrayView key, QByteArrayView iv, QByteArrayView data)
{
    return runAes(key, iv, data, true, true);
}
QByteArray aesEcbEncrypt(QByteArrayView key, QByteArrayView data)
{
    return runAes(key, {}, data, false, true);
}

QByteArray hmac(Hash hash, QByteArrayView key, QByteArrayView data)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!HMAC(mdOf(hash), key.data(), int(key.size()), reinterpret_cast<const unsigned char *>(data.data()),
              size_t(data.size()), out, &size))
        return {};
    return QByteArray(reinterpret_cast<const char *>(out), int(size));
}

QByteArray randomBytes(int count)
{
    QByteArray out(count, Qt::Uninitialized);
    // A failure has to throw, because the buffer still holds uninitialised bytes that a caller
    // would take for a random key or salt.
    if (count > 0 && RAND_bytes(reinterpret_cast<unsigned char *>(out.data()), count) != 1)
        throw AppError(QStringLiteral("رمز فايل ساخته نشد : منبع اعداد تصادفي در دسترس نيست"));
    return out;
}

QByteArray utf16le(const QString &text)
{
    QByteArray out;
    out.reserve(text.size() * 2);
    // Works on UTF-16 code units, so "A" gives 41 00 and a surrogate pair gives four bytes. No
    // terminator is added.
    for (QChar c : text) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

QByteArray le32(uint32_t value)
{
    // Shifting makes the order independent of the machine: 258 gives 02 01 00 00.
    const char bytes[4] = {char(value & 0xFF), char((value >> 8) & 0xFF), char((value >> 16) & 0xFF),
                           char(value >> 24)};
    return QByteArray(bytes, 4);
}

Rc4::Rc4(QByteArrayView key)
{
    for (int i = 0; i < 256; ++i)
        m_s[i] = uint8_t(i);
    // Leaves the table in its starting order, and keeps the remainder by the key's size below from
    // dividing by zero.
    if (key.isEmpty())
        return;
    uint8_t j = 0;
    for (int i = 0; i < 256; ++i) {
        j = uint8_t(j + m_s[i] + uint8_t(key[i % key.size()]));
        std::swap(m_s[i], m_s[j]);
    }
}

void Rc4::apply(uint8_t *data, qsizetype length)
{
    for (qsizetype n = 0; n < length; ++n) {
        m_i = uint8_t(m_i + 1);
        m_j = uint8_t(m_j + m_s[m_i]);
        std::swap(m_s[m_i], m_s[m_j]);
        data[n] ^= m_s[uint8_t(m_s[m_i] + m_s[m_j])];
    }
}

// Moves the state exactly as apply does but drops the output, so skip(n) puts the next apply where
// it would stand after n bytes of data.
void Rc4::skip(qsizetype length)
{
    for (qsizetype n = 0; n < length; ++n) {
        m_i = uint8_t(m_i + 1);
        m_j = uint8_t(m_j + m_s[m_i]);
        std::swap(m_s[m_i], m_s[m_j]);
    }
}

} // namespace crypto

QStringList passwordsToTry(const QString &password)
{
    // Excel protects a file that has only a modify password with its built-in
    // default open password; it opens without asking, so a user may well type
    // a password into the box that the file does not need.
    const QString builtIn = QStringLiteral("VelvetSweatshop");
    // The built-in password typed by hand gives one entry, not the same attempt twice.
    if (password.isEmpty() || password == builtIn)
        return {builtIn};
    return {password, builtIn};
}
