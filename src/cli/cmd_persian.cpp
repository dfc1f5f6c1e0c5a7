// today, jalali, wintodos and dostowin: the Persian date and the Iran System
// code page, by hand and from scripts.

#include "base/apperror.h"
#include "command.h"
#include "persian/codepage1256.h"
#include "persian/stom.h"

#include <QDate>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace {

// Four small commands that check their arguments, convert through TStoM and print one line. The
// first two give Jalali dates. The other two run in opposite directions: wintodos goes from text
// to DOS text to code page 1256 bytes in hex, and dostowin goes from hex bytes through the same
// code page back to text. Bad input throws before anything is printed.
int today(CliContext &context)
{
    if (!context.args.isEmpty())
        throw AppError(u"دستور today ورودی نمی‌گیرد"_s);
    printOut(TStoM::curdate());
    return 0;
}

int jalali(CliContext &context)
{
    if (context.args.size() != 1)
        throw AppError(u"یک تاریخ میلادی به شکل YYYY-MM-DD لازم است"_s);
    const QString text = context.args.first();
    const QDate date = QDate::fromString(text, u"yyyy-MM-dd"_s);
    // An impossible date such as 2023-02-30 parses as invalid. A year such as 0999 parses well but
    // is refused by the second test.
    if (!date.isValid() || date.year() < 1000)
        throw AppError(u"تاریخ میلادی نادرست است: "_s + text);
    // The date is written again with slashes, the form handed to miltosham2.
    printOut(TStoM::miltosham2(date.toString(u"yyyy/MM/dd"_s)));
    return 0;
}

int wintodos(CliContext &context)
{
    if (context.args.isEmpty())
        throw AppError(u"متنی برای تبدیل داده نشده است"_s);
    // The bytes the dBase layer would write: the DOS text through code page 1256.
    const QByteArray bytes = cp1256::encode(TStoM::wintodos(context.args.join(u' ')));
    printOut(QString::fromLatin1(bytes.toHex(' ').toUpper()));
    return 0;
}

int dostowin(CliContext &context)
{
    // Joining and splitting again makes one quoted argument "41 42" equal to the two arguments 41
    // and 42.
    const QStringList words = context.args.join(u' ').split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts);
    if (words.isEmpty())
        throw AppError(u"بایتی برای تبدیل داده نشده است"_s);
    // Exactly two hex digits, so the conversion below can't fail and the value fits one byte: "41"
    // is 65, while "4" and "0x41" are refused.
    static const QRegularExpression hexByte(u"^[0-9A-Fa-f]{2}$"_s);
    QString dos;
    for (const QString &word : words) {
        if (!hexByte.match(word).hasMatch())
            throw AppError(u"بایت نادرست: "_s + word +
                           u" (دو رقم شانزده‌شانزدهی لازم است)"_s);
        dos += cp1256::charOf(static_cast<unsigned char>(word.toUInt(nullptr, 16)));
    }
    printOut(TStoM::dostowin(dos));
    return 0;
}

const CliCommandRegistration todayCommand({u"today"_s, u"today   (today's Jalali date, yyyymmdd)"_s, false, today});
const CliCommandRegistration
    jalaliCommand({u"jalali"_s, u"jalali YYYY-MM-DD   (the Jalali yyyymmdd of a Gregorian date)"_s, false, jalali});
const CliCommandRegistration wintodosCommand({u"wintodos"_s,
                                              u"wintodos TEXT   (the Iran System bytes of TEXT in hex, stored order)"_s,
                                              false, wintodos});
const CliCommandRegistration dostowinCommand({u"dostowin"_s, u"dostowin HEX...   (the text of Iran System bytes)"_s,
                                              false, dostowin});

} // namespace
