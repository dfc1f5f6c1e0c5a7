#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// One employee of the payment list: what the bank files and the bank list take
// from a payroll row, and where it came from (for the messages about it).
struct PaymentRow {
    QString emp_no, f_name, l_name, father, id_no, melli_code;
    qint64 amt = 0; // net amount in whole rials, always > 0
    QString acc_no, kart_no;
    qint64 site_code = 0;
    int sheet_row = 0;

    // "کارگاه 1 ، رديف 12": the workshop and the sheet row of the employee.
    QString where() const;
};

// A workbook row left out of the payment list for a net amount of zero or less.
struct LeftOutRow {
    qint64 site_code = 0;
    int sheet_row = 0;
};

// A message that names the rows to correct: the title, then the first 50
// problems and how many more there are.
QString rowProblemsMessage(const QString &title, const QStringList &problems);

// The payment list `list` with its totals `list_sum` (amt_sum and cnt), workshop
// after workshop and, within a workshop, in sheet row order.
class PaymentList {
public:
    QList<PaymentRow> list;
    qint64 amt_sum = 0;
    int cnt = 0;
    QList<LeftOutRow> leftOut;
    // The end rows found in the sheets of the workshops whose end is detected.
    QList<QPair<qint64, int>> detectedEnds;

    // Errors: AppError when the total would pass the largest whole number the
    // files can carry (the row is not added).
    void append(PaymentRow row);
    void clear();
    // The note of the success message about the employees left unpaid; empty when none.
    QString leftOutNote() const;
};
