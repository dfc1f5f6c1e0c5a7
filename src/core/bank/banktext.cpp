/*
 * Builds the records of a bank file field by field, padding each value to its fixed width. Text
 * gathers either as a QString in `result` or, after encodeAs1256, as Windows-1256 in `bytes`. A
 * value too wide for its field does not stop the work: it is added to `problems` under the
 * employee or line last given to setEmployee, so one pass finds them all.
 */
#include "bank/banktext.h"

#include "bank/paymentlist.h"
#include "data/messages.h"
#include "persian/codepage1256.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kShownProblems = 50;
}

// The value is filled in last, so a "%1" inside it is printed as it stands.
QString BankFieldProblem::line() const
{
    return u"%1 : %2 بيش از %3 حرف است : %4"_s.arg(where, field).arg(width).arg(quotedValue(value));
}

// Copies the two numbers that locate the employee instead of keeping the pointer, so the row need
// not outlive the call. Null means a line such as a header, reported by lineName.
void BankText::setEmployee(const PaymentRecord *row, const QString &lineName)
{
    m_employee = row != nullptr;
    m_site = row ? row->site_code() : 0;
    m_row = row ? row->sheet_row() : 0;
    m_lineName = row ? QString() : lineName;
}

// Trims only when the value is too wide: " 123 " becomes "123" for width 4, but keeps its spaces
// for width 5.
bool BankText::fits(QStringView &value, int width, const QString &field)
{
    if (value.size() <= width)
        return true;
    const QStringView trimmed = value.trimmed();
    if (trimmed.size() <= width) {
        value = trimmed;
        return true;
    }
    PaymentRow employee;
    employee.site_code = m_site;
    employee.sheet_row = m_row;
    problems.append({m_employee ? employee.where() : m_lineName, field, width, value.toString()});
    return false;
}

// Call before any text is put, since what is already in `result` is not carried over.
void BankText::encodeAs1256(qsizetype reserve)
{
    m_encode = true;
    bytes.reserve(reserve);
}

void BankText::put(QStringView text)
{
    if (m_encode)
        cp1256::encodeInto(bytes, text);
    else
        result += text;
}

// Zeros, spaces and the other padding are ASCII: the same byte in Windows-1256.
void BankText::pad(char16_t ch, qsizetype count)
{
    if (count <= 0)
        return;
    if (m_encode && ch < 0x80)
        bytes.append(count, char(ch));
    else
        put(QString(count, QChar(ch)));
}

// "123" at width 5 gives "00123". A refused value is replaced by question marks over the full
// width, so the record keeps its length.
BankText &BankText::z(QStringView value, int width, const QString &field)
{
    if (!fits(value, width, field)) {
        pad(u'?', width);
        return *this;
    }
    pad(u'0', width - value.size());
    put(value);
    return *this;
}

BankText &BankText::s(QStringView value, int width, const QString &field)
{
    if (!fits(value, width, field)) {
        pad(u'?', width);
        return *this;
    }
    put(value);
    pad(u' ', width - value.size());
    return *this;
}

BankText &BankText::text(QStringView literal)
{
    put(literal);
    return *this;
}

BankText &BankText::repeat(QChar ch, int count)
{
    pad(ch.unicode(), count);
    return *this;
}

BankText &BankText::crlf()
{
    put(u"\r\n");
    return *this;
}

QString BankText::amount(qint64 rials)
{
    return QString::number(rials);
}

// With 53 problems, 50 are listed and the last line counts the other 3.
QString BankText::problemsMessage(const QList<BankFieldProblem> &problems)
{
    QStringList lines{u"فايل بانک نوشته نشد ، اين مقادير در طول فيلد خود جا نمي شوند :"_s};
    for (qsizetype i = 0; i < problems.size() && i < kShownProblems; ++i)
        lines << problems.at(i).line();
    if (problems.size() > kShownProblems)
        lines << u"و %1 مورد ديگر"_s.arg(problems.size() - kShownProblems);
    return lines.join(u"\r\n"_s);
}

namespace bankfield {
QString acc_no()
{
    return u"شماره حساب (acc_no)"_s;
}
QString kart_no()
{
    return u"شماره کارت (kart_no)"_s;
}
QString amount()
{
    return u"مبلغ (amt)"_s;
}
QString amt_sum()
{
    return u"جمع مبالغ (amt_sum)"_s;
}
QString count()
{
    return u"تعداد (cnt)"_s;
}
QString seq()
{
    return u"شماره رديف"_s;
}
QString branch()
{
    return u"کد شعبه (branch)"_s;
}
QString code_daste()
{
    return u"کد دسته (code_daste)"_s;
}
QString code_sazeman()
{
    return u"کد سازمان (code_sazeman)"_s;
}
QString series()
{
    return u"سري فايل"_s;
}
} // namespace bankfield
