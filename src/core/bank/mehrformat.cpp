#include "bank/mehrformat.h"

#include "bank/paymentlist.h"
#include "sheets/sheetwriter.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {
// Columns A, C, E and G.
constexpr int kA = 0, kC = 2, kE = 4, kG = 6;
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

// Row 1: "N", the count, the company account and the total; then the account
// and the amount of each employee. An amount past 32 bits stays the exact
// whole number: both formats keep it as a double.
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
    book->setNumber(1, kG, in.list.amt_sum, f);
    int row = 2;
    for (const PaymentRow &r : in.list.list) {
        book->setText(row, kE, r.acc_no, f);
        book->setNumber(row, kG, std::round(r.amt), f);
        ++row;
    }
    book->save(path);
}
