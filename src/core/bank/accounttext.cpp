#include "bank/accounttext.h"

#include "bank/paymentlist.h"
#include "data/digitfield.h"
#include "data/messages.h"

using namespace Qt::Literals::StringLiterals;

namespace accounttext {

using digitfield::isDigits;
using digitfield::shown;

namespace {

// What a row's account or card is, and the line naming it when it cannot be written.
QString accountProblem(const PaymentRow &r, const QString &original, const QString &folded, bool card)
{
    const QString field = card ? u"شماره کارت (BANK_KART)"_s : u"شماره حساب (BANK_ACC)"_s;
    const QString where = r.where() + u" : "_s + field;
    if (folded.isEmpty())
        return where + u" خالي است"_s;
    if (!card && looksLikeIban(folded)) {
        if (!ibanChecks(folded))
            return where + u" شماره شبا است و رقم کنترل آن درست نيست : "_s + quotedValue(shown(original));
        return where + u" شماره شبا است ، اين نوع فايل شماره حساب مي گيرد نه شماره شبا : "_s +
               quotedValue(shown(original));
    }
    if (!isDigits(folded))
        return where + u" فقط بايد رقم باشد : "_s + quotedValue(shown(original));
    return {};
}

} // namespace

bool looksLikeIban(const QString &foldedText)
{
    return foldedText.size() == 26 && foldedText.left(2).compare(u"IR"_s, Qt::CaseInsensitive) == 0 &&
           isDigits(foldedText.mid(2));
}

bool ibanChecks(const QString &foldedText)
{
    const QString moved = foldedText.mid(4) + foldedText.left(4).toUpper();
    int rest = 0;
    for (const QChar c : moved) {
        const int value = c.isDigit() ? c.unicode() - u'0' : c.unicode() - u'A' + 10;
        rest = (rest * (value >= 10 ? 100 : 10) + value) % 97;
    }
    return rest == 1;
}

// A row is changed only where folding changed its text, so that the usual
// list of plain digits is checked without a copy of it.
QStringList checkPayments(PaymentList &list, bool cards)
{
    QStringList problems;
    const QList<PaymentRow> &rows = std::as_const(list.list);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const PaymentRow &r = rows.at(i);
        const QString account = digitfield::folded(r.acc_no);
        if (const QString p = accountProblem(r, r.acc_no, account, false); !p.isEmpty())
            problems << p;
        if (account != r.acc_no)
            list.list[i].acc_no = account;
        if (!cards)
            continue;
        // A card is not every employee's: an empty one is left blank.
        const PaymentRow &row = rows.at(i); // the account's change may have moved the list
        const QString card = digitfield::folded(row.kart_no);
        if (const QString p = card.isEmpty() ? QString() : accountProblem(row, row.kart_no, card, true); !p.isEmpty())
            problems << p;
        if (card != row.kart_no)
            list.list[i].kart_no = card;
    }
    return problems;
}

} // namespace accounttext
