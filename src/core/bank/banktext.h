#pragma once

#include <QList>
#include <QString>

class PaymentRecord;

// A value that does not fit its field in a bank file.
struct BankFieldProblem {
    QString where; // the employee, or the header or trailer line
    QString field; // the field's Persian name and its own name
    int width = 0;
    QString value;
    QString line() const;
};

// The text of a bank file as it is built, with the field notation every layout
// shares. A fixed-width field never grows its line: a value wider than its
// field is a problem that names it, and nothing is written while there is one.
// Blanks around a value are padding, so a value too wide only because of them
// is written without them.
class BankText {
public:
    // The employee the following fields belong to; nullptr for a header or trailer.
    void setEmployee(const PaymentRecord *row, const QString &lineName = QString());

    // Zn: padded on the left with zeros; Sn: padded on the right with spaces.
    BankText &z(QStringView value, int width, const QString &field);
    BankText &s(QStringView value, int width, const QString &field);
    BankText &text(QStringView literal);
    BankText &repeat(QChar ch, int count);
    BankText &crlf();

    // The text as it is built; or, once encodeAs1256() is called, its bytes
    // in Windows-1256 as the file holds them (a list of fifty thousand is not
    // kept twice, as text and as bytes).
    QString result;
    QByteArray bytes;
    void encodeAs1256(qsizetype reserve);
    QList<BankFieldProblem> problems;

    // Whole rials as digits only.
    static QString amount(qint64 rials);
    // Characters 3 to 8 of yyyymmdd; the year's last two digits; the month.
    static QString yymmdd(const QString &yyyymmdd) { return yyyymmdd.mid(2, 6); }
    static QString yy(const QString &yyyymmdd) { return yyyymmdd.mid(2, 2); }
    static QString mm(const QString &yyyymmdd) { return yyyymmdd.mid(4, 2); }
    // The one message about every value that does not fit.
    static QString problemsMessage(const QList<BankFieldProblem> &problems);

private:
    // Whom a problem names: the employee's workshop and sheet row, made into
    // text only when there is a problem, or the line's name.
    bool m_employee = false;
    qint64 m_site = 0;
    int m_row = 0;
    QString m_lineName;
    bool m_encode = false;
    void put(QStringView text);
    void pad(char16_t ch, qsizetype count);
    // Whether the value fits its field, blanks around it dropped when they
    // alone are too many; a value that does not is noted as a problem.
    bool fits(QStringView &value, int width, const QString &field);
};

// The Persian names of the fields the messages name.
namespace bankfield {
QString acc_no();
QString kart_no();
QString amount();
QString amt_sum();
QString count();
QString seq();
QString branch();
QString code_daste();
QString code_sazeman();
QString series();
} // namespace bankfield
