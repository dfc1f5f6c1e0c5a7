#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class PaymentList;

// One field of a record of a bank text file, as the read-back sees it.
struct ReadField {
    enum Kind {
        AccountZ, // an account padded on the left with zeros
        AccountS, // an account padded on the right with spaces
        Account,  // an account as it stands (fields separated by a space)
        CardS,    // a card number padded on the right with spaces, or all spaces
        Amount,   // one payment's amount
        Count,    // the number of payments the file says it holds
        Total,    // the total the file says it holds
        Records,  // the number of records of the file (payments, header and trailer)
        Seq,      // the 1-based position of the payment
        Digits,   // any other number (dates, codes, series); `text` names it
        Literal,  // exactly `text`
    };
    Kind kind;
    int width = 0; // fixed positions; 0 in a file whose fields are separated by a space
    QString text;
};

namespace readfield {
inline ReadField of(ReadField::Kind kind, int width = 0, const QString &name = QString())
{
    return {kind, width, name};
}
inline ReadField literal(const QString &text)
{
    return {ReadField::Literal, int(text.size()), text};
}
inline ReadField zeros(int n)
{
    return literal(QString(n, u'0'));
}
inline ReadField spaces(int n)
{
    return literal(QString(n, u' '));
}
} // namespace readfield

// The layout of a text format as the read-back parses it, written apart from
// the code that builds the file, so that a fault in one shows in the other.
struct TextLayout {
    QByteArray start;                      // bytes the file begins with (a byte-order mark)
    QList<ReadField> header, row, trailer; // an empty header or trailer: none
    bool separated = false;                // fields separated by one space, no padding
    bool lastLineEnded = true;             // false: the last record has no line end
};

// What a bank file holds, read by its format's layout.
struct BankFileContents {
    struct Payment {
        int line = 0; // the line or record, from 1
        QString account;
        qint64 amount = 0;
    };
    QList<Payment> payments;
    qint64 total = 0;
    std::optional<qint64> headerCount, headerTotal; // the file's own, where its layout has them
    bool zeroPaddedAccounts = false;                // leading zeros of an account are padding
    // Every fault of the file itself: a line of the wrong length, a non-digit in
    // a number, a header that disagrees with the lines. Each names its line.
    QStringList problems;

    void add(const Payment &p);
    // The checks of the header's figures against the lines.
    void checkHeader();
};

// Parses a text bank file.
BankFileContents readTextFile(const TextLayout &layout, const QByteArray &bytes);
// The differences between a file read back and the payment list it was made
// from: count, total, and each account and amount in order. Empty: they agree.
QStringList compareWithList(const BankFileContents &file, const PaymentList &list);
