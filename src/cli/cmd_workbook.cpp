// workbook: reads a payroll workbook the way the tasks do, to check a file
// from the command line.

#include "base/apperror.h"
#include "cliinput.h"
#include "command.h"
#include "data/messages.h"
#include "sheets/sheeterrors.h"
#include "sheets/workbookreader.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Opens a workbook and prints its sheet names, or chosen cells and rows of one sheet. The command
// takes its options out first, then the file name, and treats what remains as cell addresses.
// Numbers are checked before the file is opened, so a bad option never leads to a password prompt.
// This text serves both the error messages and the registration.
const QString usageText = u"workbook FILE [--sheet N] [--password-file F] [CELL ...] [--rows R1-R2]   "
                          u"(password also from PAYROLL_EXCEL_PASSWORD or a prompt; control characters "
                          u"and backslashes of the texts are printed as \\t \\n \\r \\xNN \\\\)"_s;

// Refuses zero, negative numbers and text that is no number; the option's name goes into the
// message.
int positiveNumber(const QString &text, const QString &option)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 1)
        throw AppError(u"مقدار "_s + option + u" باید عددی بزرگ‌تر از صفر باشد: "_s +
                       quotedValue(text));
    return n;
}

// The password comes from a file, the environment, or a prompt that does
// not echo; never from the command line, where every process list shows it.
std::unique_ptr<WorkbookReader> openWithPassword(const QString &path, const QString &passwordFile)
{
    const QString given = workbookPassword(passwordFile);
    // A named password file settles the matter even if it yields an empty password: no prompt
    // follows.
    if (!passwordFile.isEmpty() || !given.isEmpty())
        return openWorkbook(path, given);
    QString typed;
    if (auto book = probeWorkbookPassword(path, typed))
        return book;
    if (typed.isEmpty())
        throw sheeterrors::wrongPassword();
    return openWorkbook(path, typed);
}

// Letters for a zero-based column: 0 is A, 25 is Z, 26 is AA. For 27, (27 - 26) / 26 is 0 and 27 %
// 26 is 1, giving AB. Two letters reach as far as 701, which is ZZ, so callers must stay within
// that.
QString columnLetters(int i)
{
    return i < 26 ? QString(QChar(u'A' + i)) : QString(QChar(u'A' + (i - 26) / 26)) + QChar(u'A' + i % 26);
}

int workbook(CliContext &context)
{
    QStringList args = context.args;
    // Tested before the general check for unknown options, so that the user learns where the
    // password belongs.
    if (args.contains(u"--password"_s))
        throw AppError(
            u"پسورد را در خط فرمان ننویسید؛ از --password-file یا متغیر PAYROLL_EXCEL_PASSWORD استفاده کنید."_s);
    const QString sheetText = takeOption(args, u"--sheet"_s);
    const QString passwordFile = takeOption(args, u"--password-file"_s);
    const QString rowsText = takeOption(args, u"--rows"_s);
    for (const QString &a : args)
        if (a.startsWith(u"--"_s))
            throw AppError(u"گزینه ناشناخته: "_s + quotedValue(a) + u"\r\n"_s + usageText);
    if (args.isEmpty())
        throw AppError(u"نام فایل اکسل داده نشده است.\r\n"_s + usageText);
    const QString path = args.takeFirst();
    const int sheet = sheetText.isEmpty() ? 1 : positiveNumber(sheetText, u"--sheet"_s);
    // With no --rows these bounds keep the row loop from running at all.
    int firstRow = 0, lastRow = -1;
    if (!rowsText.isEmpty()) {
        const QStringList parts = rowsText.split(u'-');
        if (parts.size() > 2)
            throw AppError(u"مقدار --rows باید به شکل R1-R2 باشد: "_s + quotedValue(rowsText));
        // A single number is both first and last part, so "7" reads row 7 alone and "3-5" reads
        // three rows. An empty part, as in "3-", is refused.
        firstRow = positiveNumber(parts.first(), u"--rows"_s);
        lastRow = positiveNumber(parts.last(), u"--rows"_s);
    }

    const auto book = openWithPassword(path, passwordFile);
    // With neither cells nor rows asked for, the sheet names are the answer, and --sheet plays no
    // part.
    if (args.isEmpty() && rowsText.isEmpty()) {
        for (int s = 1; s <= book->sheetCount(); ++s)
            printOut(printable(book->sheetName(s)));
        return 0;
    }
    book->selectSheet(sheet);
    for (const QString &cell : args)
        printOut(printable(book->cellTextAt(cell)));
    // An end row before the start row reads no rows.
    const int lastColumn = std::min(book->lastColumn(), 701);
    for (int r = firstRow; r <= lastRow; ++r) {
        QStringList texts;
        for (int c = 0; c <= lastColumn; ++c)
            texts << printable(book->cellTextAt(columnLetters(c) + QString::number(r)));
        printOut(texts.join(u'\t'));
    }
    return 0;
}

const CliCommandRegistration workbookCommand({u"workbook"_s, usageText, false, workbook});

} // namespace
