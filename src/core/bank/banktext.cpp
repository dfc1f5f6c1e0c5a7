#include "bank/banktext.h"

#include "bank/paymentlist.h"
#include "data/messages.h"
#include "persian/codepage1256.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kShownProblems = 50;
}

QString BankFieldProblem::line() const
{
    return u"%1 : %2 بيش از %3 حرف است : %4"_s.arg(where, field).arg(width).arg(quotedValue(value));
}

void BankText::setEmployee(const PaymentRow *row, const QString &lineName)
{
    m_where = row ? row->where() : lineName;
}

QString BankText::fitted(const QString &value, int width, const QString &field)
{
    if (value.size() <= width)
        return value;
    const QString trimmed = value.trimmed();
    if (trimmed.size() <= width)
        return trimmed;
    problems.append({m_where, field, width, value});
    return QString(width, u'?');
}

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

BankText &BankText::z(const QString &value, int width, const QString &field)
{
    put(fitted(value, width, field).rightJustified(width, u'0'));
    return *this;
}

BankText &BankText::s(const QString &value, int width, const QString &field)
{
    put(fitted(value, width, field).leftJustified(width, u' '));
    return *this;
}

BankText &BankText::text(const QString &literal)
{
    put(literal);
    return *this;
}

BankText &BankText::repeat(QChar ch, int count)
{
    put(QString(count, ch));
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
