#include "bank/mehrformat.h"

#include "bank/banktext.h"
#include "bank/paymentlist.h"
#include "bank/rialtext.h"
#include "data/digitfield.h"
#include "data/messages.h"
#include "sheets/sheetwriter.h"
#include "sheets/workbookreader.h"

using namespace Qt::Literals::StringLiterals;

namespace {
// Columns A, C, E and G.
constexpr int kA = 0, kC = 2, kE = 4, kG = 6;
// A workbook keeps a number as a double: every whole rial up to 2^53 exactly.
constexpr qint64 kLargestExact = qint64(1) << 53;
} // namespace

QString MehrFormat::bankType() const
{
    return u"mehr"_s;
}

QStringList MehrFormat::bankFields() const
{
    return {u"ac_no"_s};
}

// The company account is checked before any file is chosen or replaced.
BankCheck MehrFormat::check(const BankFileInput &in) const
{
    if (in.bank.ac_no.trimmed().isEmpty())
        return {u"براي اين نوع فايل در بخش  معرفي بانک بايد حساب شرکت وارد شود"_s};
    return {};
}

QString MehrFormat::proposedName(const BankFileInput &) const
{
    return u"mehr_bank.xls"_s;
}

// An amount or total that a workbook's number cannot hold exactly is named, not rounded.
void MehrFormat::layout(const BankFileInput &in, BankText &out) const
{
    for (const PaymentRecord r : in.list) {
        out.setEmployee(&r);
        if (r.amt() > kLargestExact)
            out.problems.append({r.where(), bankfield::amount(), 15, BankText::amount(r.amt())});
    }
    if (in.list.amt_sum > kLargestExact)
        out.problems.append({u"سطر اول فايل"_s, bankfield::amt_sum(), 15, BankText::amount(in.list.amt_sum)});
}

// Row 1: "N", the count, the company account and the total; then the account
// and the amount of each employee. An amount past 32 bits stays the exact
// whole number: both formats keep it as a double, exact up to 2^53.
void MehrFormat::writeFile(const BankFileInput &in, const QString &path, const QString &password) const
{
    auto book = SheetWriter::create(SheetWriter::kindFor(path));
    book->setSheetName(u"لیست بانک"_s);
    CellFormat tahoma = book->defaultFormat();
    tahoma.fontName = u"Tahoma"_s;
    tahoma.fontSize = 10;
    const int f = book->addFormat(tahoma);
    book->setPassword(password);
    book->setText(1, kA, u"N"_s, f);
    book->setNumber(1, kC, in.list.cnt, f);
    book->setText(1, kE, in.bank.ac_no, f);
    book->setNumber(1, kG, double(in.list.amt_sum), f);
    int row = 2;
    for (const PaymentRecord r : in.list) {
        book->setText(row, kE, r.acc_no().toString(), f);
        book->setNumber(row, kG, double(r.amt()), f);
        ++row;
    }
    book->save(path);
}

// Row 1's count and total, then each row's account (E) and amount (G), through
// the workbook reader, until a row holds neither.
BankFileContents MehrFormat::readBack(const QString &path, const BankRow &, const QString &password) const
{
    BankFileContents out;
    const auto book = openWorkbook(path, password);
    book->selectSheet(1);
    auto number = [&out](const QString &text, const QString &where) {
        qint64 v = 0;
        if (readRials(text, v) != RialText::Whole)
            out.problems << where + u" عدد درستي نيست : "_s + quotedValue(text);
        return v;
    };
    if (cellText(book->cell(1, kA)) != u"N"_s)
        out.problems << u"خانه A1 بايد N باشد"_s;
    out.headerCount = number(cellText(book->cell(1, kC)), u"خانه C1"_s);
    out.headerTotal = number(cellText(book->cell(1, kG)), u"خانه G1"_s);
    for (int row = 2; row <= book->lastRow(); ++row) {
        const QString account = cellText(book->cell(row, kE)), amount = cellText(book->cell(row, kG));
        if (account.isEmpty() && amount.isEmpty())
            break;
        if (!digitfield::isDigits(account))
            out.problems << u"خانه E%1 حرف غير رقمي دارد : "_s.arg(row) + quotedValue(digitfield::shown(account));
        out.add({row, account, number(amount, u"خانه G%1"_s.arg(row))});
    }
    out.checkHeader();
    return out;
}
