/*
 * Builds a file from a header of bank codes, series, date, sum and count, then the row lines of
 * SeriesFormat. check() tests that the branch, the organisation code and the series are present;
 * proposedName() and layout() do not test again.
 */
#include "bank/sibaformat.h"

#include "bank/banktext.h"
#include "bank/paymentlist.h"
#include "data/digitfield.h"

using namespace Qt::Literals::StringLiterals;

QString SibaFormat::bankType() const
{
    return u"siba"_s;
}

QStringList SibaFormat::bankFields() const
{
    return {u"branch"_s, u"code_sazeman"_s, u"bank_file_seri"_s};
}

BankCheck SibaFormat::check(const BankFileInput &in) const
{
    if (in.bank.branch.trimmed().isEmpty())
        return {u"براي اين نوع فايل در قسمت معرفي بانک ها بايد کد شعبه ثبت شود"_s};
    if (in.bank.code_sazeman.trimmed().isEmpty())
        return {u"براي اين نوع فايل در قسمت معرفي بانک ها بايد کد سازمان ثبت شود"_s};
    if (in.series.trimmed().isEmpty())
        return {u"سري فايل بايد عدد درستي وارد شود"_s, true};
    return {};
}

QString SibaFormat::proposedName(const BankFileInput &in) const
{
    // The organisation code comes first here, while the header starts with the branch. The
    // extension is the month, so files of one month share a name whatever their series.
    return in.bank.code_sazeman + in.bank.branch + u'.' + BankText::mm(in.yyyymmdd);
}

void SibaFormat::layout(const BankFileInput &in, BankText &out) const
{
    // The series is written as the number it is: "007" becomes 0007 like 7.
    const QString series = QString::number(in.series.trimmed().toLongLong());
    out.setEmployee(nullptr, u"سطر اول فايل"_s);
    // Both codes go in unpadded, so the header is 40 characters plus their lengths and equals the
    // 48 of a row line only when they total 8.
    out.text(in.bank.branch + in.bank.code_sazeman).z(series, 4, bankfield::series());
    out.text(BankText::yymmdd(in.yyyymmdd)).z(BankText::amount(in.list.amt_sum), 15, bankfield::amt_sum());
    out.z(QString::number(in.list.cnt), 5, bankfield::count()).repeat(u'0', 10).crlf();
    rowLines(in, out);
}

TextLayout SibaFormat::textLayout(const BankRow &bank) const
{
    // The branch and the organisation code are written as stored, one after the other.
    const int codes = int(digitfield::folded(bank.branch).size() + digitfield::folded(bank.code_sazeman).size());
    // The two codes are read as one field: a branch of 4 and an organisation code of 6 give 10
    // digits.
    return seriesLayout({readfield::of(ReadField::Digits, codes, u"کد شعبه و کد سازمان"_s)});
}
