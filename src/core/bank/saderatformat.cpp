/*
 * Builds a file whose header carries the bank's codes, the series, date, sum and count, followed
 * by the row lines of SeriesFormat. check() looks for missing codes and a missing series;
 * proposedName() and layout() pad these values without testing them again.
 */
#include "bank/saderatformat.h"

#include "bank/banktext.h"
#include "bank/paymentlist.h"

using namespace Qt::Literals::StringLiterals;

namespace {
const QString kSeriesMessage = u"سري فايل بايد عدد درستي وارد شود"_s;
}

QString SaderatFormat::bankType() const
{
    return u"saderat"_s;
}

QStringList SaderatFormat::bankFields() const
{
    return {u"branch"_s, u"code_daste"_s, u"bank_file_seri"_s};
}

BankCheck SaderatFormat::check(const BankFileInput &in) const
{
    if (in.bank.branch.trimmed().isEmpty())
        return {u"براي بانک صادرات در قسمت معرفي بانک ها بايد کد شعبه ثبت شود"_s};
    // The second member is set for the series alone, the one value checked here that comes from
    // the input itself and not from the bank definition.
    if (in.series.trimmed().isEmpty())
        return {kSeriesMessage, true};
    if (in.bank.code_daste.trimmed().isEmpty())
        return {u"براي بانک صادرات در قسمت معرفي بانک ها بايد کد دسته ثبت شود"_s};
    return {};
}

QString SaderatFormat::proposedName(const BankFileInput &in) const
{
    // Branch 12, batch code 7 and series 5 give "00120007.005". rightJustified() pads but does not
    // cut, so a longer code lengthens the name.
    return in.bank.branch.trimmed().rightJustified(4, u'0') + in.bank.code_daste.trimmed().rightJustified(4, u'0') +
           u'.' + in.series.trimmed().rightJustified(3, u'0');
}

void SaderatFormat::layout(const BankFileInput &in, BankText &out) const
{
    out.setEmployee(nullptr, u"سطر اول فايل"_s);
    out.z(in.bank.branch, 4, bankfield::branch()).z(in.bank.code_daste, 4, bankfield::code_daste());
    out.z(in.series, 4, bankfield::series()).text(BankText::yymmdd(in.yyyymmdd));
    out.z(BankText::amount(in.list.amt_sum), 15, bankfield::amt_sum())
        .z(QString::number(in.list.cnt), 5, bankfield::count());
    // The header is 4 + 4 + 4 + 6 + 15 + 5 + 10 = 48 characters, as long as a row line.
    out.repeat(u'0', 10).crlf();
    rowLines(in, out);
}

TextLayout SaderatFormat::textLayout(const BankRow &) const
{
    return seriesLayout(
        {readfield::of(ReadField::Digits, 4, u"کد شعبه"_s), readfield::of(ReadField::Digits, 4, u"کد دسته"_s)});
}
