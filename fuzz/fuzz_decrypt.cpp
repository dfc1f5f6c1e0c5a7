// The open-password headers: an EncryptionInfo stream and its package, or an
// .xls FILEPASS record and the stream it protects. The first byte chooses; the
// next two give the length of the header part.
#include "base/apperror.h"
#include "sheets/crypto_ooxml.h"
#include "sheets/crypto_xls.h"

#include <QtEndian>

#include <cstddef>
#include <cstdint>

using namespace Qt::Literals::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const bool xls = data[0] & 1;
    const size_t split = std::min<size_t>(qFromLittleEndian<uint16_t>(data + 1), size - 3);
    const QByteArray header(reinterpret_cast<const char *>(data + 3), qsizetype(split));
    QByteArray rest(reinterpret_cast<const char *>(data + 3 + split), qsizetype(size - 3 - split));
    try {
        if (xls) {
            XlsDecryptor decryptor(header);
            (void)decryptor.setPassword(u"VelvetSweatshop"_s);
            decryptor.decryptStream(rest);
        } else {
            const OoxmlDecryptor decryptor(header);
            // A large spin count is honest work, not a fault: keep runs fast.
            if (decryptor.spinCount() <= 64)
                (void)decryptor.keyFor(u"VelvetSweatshop"_s);
            (void)decryptor.decrypt(QByteArray(decryptor.isAgile() ? 32 : 16, 'k'), rest).size();
        }
    } catch (const AppError &) {
    }
    return 0;
}
