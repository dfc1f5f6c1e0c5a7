#include "persian/txtfile.h"

#include "base/apperror.h"
#include "persian/codepage1256.h"
#include "persian/isolates.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray byteOrderMark(TMyCharSet charSet)
{
    switch (charSet) {
    case TMyCharSet::utf8_with_Bom:
        return QByteArrayLiteral("\xEF\xBB\xBF");
    case TMyCharSet::utf16_le_bom:
        return QByteArrayLiteral("\xFF\xFE");
    case TMyCharSet::utf16_be_bom:
        return QByteArrayLiteral("\xFE\xFF");
    default:
        return {};
    }
}

QByteArray utf16Bytes(const QString &text, bool bigEndian)
{
    QByteArray out;
    out.reserve(text.size() * 2);
    for (QChar ch : text) {
        const char hi = char(ch.unicode() >> 8), lo = char(ch.unicode() & 0xFF);
        out.append(bigEndian ? hi : lo);
        out.append(bigEndian ? lo : hi);
    }
    return out;
}

QByteArray encodeText(const QString &text, TMyCharSet charSet)
{
    switch (charSet) {
    case TMyCharSet::utf8_with_Bom:
    case TMyCharSet::utf8_without_Bom:
        return text.toUtf8();
    case TMyCharSet::utf16_le_bom:
        return utf16Bytes(text, false);
    case TMyCharSet::utf16_be_bom:
        return utf16Bytes(text, true);
    case TMyCharSet::Ansi:
        return TTxtFile::WideStringToString(text, 1256);
    case TMyCharSet::None:
        break;
    }
    return {};
}

[[noreturn]] void fileError(const QFile &file)
{
    throw AppError(u"خطا در نوشتن فایل "_s + pathForMessage(file.fileName()) + u": "_s +
                   quotedValue(file.errorString(), 40));
}

} // namespace

qint64 TTxtFile::txtfilewrite(const QString &writestr, bool add_to_end)
{
    if (CharSet == TMyCharSet::None)
        throw AppError(u"خاصیت CharSet تنطیم نشده است"_s);
    if (FileName.isEmpty())
        throw AppError(u"فايل انتخاب نشده است"_s);
    // Encode first: a text that cannot be encoded leaves the file untouched.
    const QByteArray bytes = encodeText(writestr, CharSet);

    QFile file(FileName);
    const bool created = !file.exists();
    if (!file.open(QIODevice::ReadWrite))
        fileError(file);
    if (created) {
        const QByteArray bom = byteOrderMark(CharSet);
        if (!bom.isEmpty() && file.write(bom) != bom.size())
            fileError(file);
    }
    // Without add_to_end the text goes over the start of the file, which keeps its length.
    if (!file.seek(add_to_end ? file.size() : 0))
        fileError(file);
    if (!bytes.isEmpty() && file.write(bytes) != bytes.size())
        fileError(file);
    if (!file.flush())
        fileError(file);
    const qint64 size = file.size();
    file.close();
    return size;
}

QByteArray TTxtFile::WideStringToString(const QString &Source, quint16 DestinationCodePage)
{
    if (Source.isEmpty())
        return {};
    switch (DestinationCodePage) {
    case 1256:
        return cp1256::encode(Source);
    case 65001:
        return Source.toUtf8();
    default:
        throw AppError(u"تبدیل متن به کدپیج "_s + QString::number(DestinationCodePage) +
                       u" پشتیبانی نمی‌شود"_s);
    }
}
