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
QString accountProblem(const PaymentRecord &r, const QString &original, const QString &folded, bool card)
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
    for (qsizetype i = 0; i < list.size(); ++i) {
        const PaymentRecord r = list.at(i);
        const bool accountPlain = isDigits(r.acc_no());
        // A card is not every employee's: an empty one is left blank.
        const bool cardPlain = !cards || r.kart_no().isEmpty() || isDigits(r.kart_no());
        if (accountPlain && cardPlain)
            continue;
        const QString account = r.acc_no().toString(), card = r.kart_no().toString();
        const QString foldedAccount = digitfield::folded(account);
        if (const QString p = accountProblem(r, account, foldedAccount, false); !p.isEmpty())
            problems << p;
        const QString foldedCard = cards ? digitfield::folded(card) : card;
        if (const QString p = foldedCard.isEmpty() || !cards ? QString() : accountProblem(r, card, foldedCard, true);
            !p.isEmpty())
            problems << p;
        // The record is not read after this: a change may move the list's rows.
        if (foldedAccount != account)
            list.setText(i, PaymentList::AccNo, foldedAccount);
        if (foldedCard != card)
            list.setText(i, PaymentList::KartNo, foldedCard);
    }
    return problems;
}

} // namespace accounttext
