/*
 * Checks an Ed25519 signature with OpenSSL. The key text is reduced to DER bytes, parsed and
 * accepted only as an Ed25519 key; then the signature is verified over the data in one call. Each
 * failure returns its own message, and only success returns an empty string.
 */
#include "update/updatesignature.h"

#include <QRegularExpression>
#include <memory>
#include <openssl/evp.h>
#include <openssl/x509.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using PKey = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

// The key's DER bytes from the setting's text: PEM armour and blanks dropped.
QByteArray keyBytes(const QString &text)
{
    static const QRegularExpression armour(u"-----[A-Z ]+-----"_s);
    static const QRegularExpression blanks(u"\\s+"_s);
    QString body = text;
    body.remove(armour).remove(blanks);
    // One stray character makes the decoding fail and gives empty bytes, which d2i_PUBKEY then
    // rejects as a key.
    auto decoded = QByteArray::fromBase64Encoding(body.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? *decoded : QByteArray();
}

PKey publicKeyFrom(const QString &text)
{
    const QByteArray der = keyBytes(text);
    const auto *p = reinterpret_cast<const unsigned char *>(der.constData());
    // d2i_PUBKEY advances the pointer it is given, hence the separate variable p.
    PKey key(d2i_PUBKEY(nullptr, &p, der.size()), EVP_PKEY_free);
    if (key && EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519)
        key.reset();
    return key;
}

} // namespace

namespace UpdateSignature {

QString builtInKey()
{
    return u"MCowBQYDK2VwAyEA5ib9C9v0/xoo3yUSZR5DO13+6K7TR9BLIqlYRE96PH4="_s;
}

QString verify(const QByteArray &data, const QByteArray &signature, const QString &publicKey)
{
    // Only a blank setting falls back to the built-in key; a malformed one is refused below.
    const PKey key = publicKeyFrom(publicKey.trimmed().isEmpty() ? builtInKey() : publicKey);
    if (!key)
        return u"کليد عمومي بروز رساني (update_public_key) معتبر نيست"_s;
    if (signature.size() != 64)
        return u"امضاي فايل مشخصات نسخه (update.ini.sig) دريافت نشد يا ناقص است"_s;
    MdCtx ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // Ed25519 does its own hashing, so the digest argument is null and the data goes in whole,
    // without update calls. The results are compared with 1 because OpenSSL may also report errors
    // as negative values, which would count as true.
    const bool valid =
        ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
        EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char *>(signature.constData()), signature.size(),
                         reinterpret_cast<const unsigned char *>(data.constData()), data.size()) == 1;
    return valid ? QString() : u"امضاي فايل مشخصات نسخه معتبر نيست ، بروز رساني انجام نمي شود"_s;
}

} // namespace UpdateSignature
