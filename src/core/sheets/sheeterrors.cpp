/*
 * Builds the exceptions for workbook reading and writing as return values, leaving the throw to
 * the caller. Most messages put what went wrong on the first line and, after a "\r\n", the cause
 * or the remedy on a second.
 */
#include "sheets/sheeterrors.h"

#include "data/messages.h"

using namespace Qt::Literals::StringLiterals;

namespace sheeterrors {

AppError cannotOpen(const QString &path)
{
    return AppError(u"فایل اکسل باز نمی‌شود: "_s + pathForMessage(path) +
                    u"\r\nفایل وجود ندارد، خواندنی نیست یا برنامه دیگری آن را در اختیار دارد."_s);
}

AppError notAWorkbook(const QString &path)
{
    // The path is empty when only a workbook stream is at hand, as in the XLS reader. The leading
    // space belongs to the name, so without one the sentence keeps single spaces.
    const QString name = path.isEmpty() ? QString() : u" "_s + pathForMessage(path);
    return AppError(u"فایل"_s + name + u" فایل اکسل (xlsx یا xls) نیست."_s
                    + u"\r\nفایل‌های Excel 95 و قدیمی‌تر خوانده نمی‌شوند؛ فایل را در Excel با قالب xlsx ذخیره کنید."_s);
}

AppError damaged(const QString &detail)
{
    QString message = u"فایل اکسل آسیب دیده است و خوانده نمی‌شود."_s;
    // An empty detail leaves the message at one line, with no trailing line break.
    if (!detail.isEmpty())
        message += u"\r\n"_s + detail;
    return AppError(message);
}

AppError notARegularFile(const QString &path)
{
    return AppError(u"فایل اکسل باز نمی‌شود: "_s + pathForMessage(path) +
                    u"\r\nاین نام پوشه یا دستگاه است، نه فایل؛ فایل اکسل را انتخاب کنید."_s);
}

AppError tooDeep(const QString &quotedPart)
{
    // The nesting limit becomes the detail line of a damaged-file error, so callers see an
    // ordinary AppError.
    return damaged(u"بخش "_s + quotedPart + u" بیش از "_s + QString::number(maxXmlNesting) +
                   u" سطح عنصر تودرتو دارد."_s);
}

WrongPassword wrongPassword()
{
    return WrongPassword(u"پسورد فایل اکسل نادرست است یا وارد نشده است."_s +
                         u"\r\nپسورد باز کردن فایل را در کادر «پسورد فایل اکسل» وارد کنید."_s);
}

AppError unsupportedEncryption()
{
    return AppError(u"روش رمزگذاری این فایل اکسل پشتیبانی نمی‌شود."_s
                    + u"\r\nفایل را در Excel با پسورد تازه یا بدون پسورد ذخیره کنید."_s);
}

AppError noSuchSheet(int sheet, int count)
{
    return AppError(u"Sheet شماره "_s + QString::number(sheet) + u" در فایل اکسل وجود ندارد؛ این فایل "_s
                    + QString::number(count) + u" Sheet دارد."_s);
}

AppError badCellAddress(const QString &a1)
{
    // The column range named here matches parseA1, which refuses a third letter: "AAA1" ends up
    // here.
    return AppError(u"آدرس خانه اکسل نادرست است: "_s + quotedValue(a1) +
                    u"\r\nآدرس باید حرف ستون (A تا ZZ) و پس از آن شماره ردیف باشد، مانند C12."_s);
}

AppError notWritten(const QString &path, const QString &reason)
{
    // The separator goes with the path, so an in-memory workbook's message runs straight on to the
    // reason.
    const QString where = path.isEmpty() ? QString() : pathForMessage(path) + u" : "_s;
    return AppError(u"فايل اکسل نوشته نشد : "_s + where + quotedValue(reason));
}

} // namespace sheeterrors
