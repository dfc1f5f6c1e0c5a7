#pragma once

#include <QString>
#include <QStringList>

class PaymentList;

// Account and card texts as a bank file takes them (digitfield), and the
// IBAN an account cell may hold.
namespace accounttext {

// "IR" and 24 digits.
bool looksLikeIban(const QString &foldedText);
// The ISO 13616 check: the number with its first four characters moved to the
// end, letters as 10 to 35, leaves 1 when divided by 97.
bool ibanChecks(const QString &foldedText);

// Folds the account of every row, and its card when `cards`, in place; the
// lines naming every row whose account or card is no plain number (empty
// when all pass).
QStringList checkPayments(PaymentList &list, bool cards);
} // namespace accounttext
