#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <memory>

// One employee of the payment list as it is handed to the list: what the bank
// files and the bank list take from a payroll row, and where it came from
// (for the messages about it).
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

class PaymentRecord;

// The payment list `list` with its totals `list_sum` (amt_sum and cnt), workshop
// after workshop and, within a workshop, in sheet row order.
//
// A list of fifty thousand employees is held as compact records: the texts of
// a row end to end in large blocks of characters, the amounts as whole
// numbers, no string or map of its own per row. Copies share the records
// until one of them is changed.
class PaymentList {
public:
    // The eight texts of a row, in the order of the list's fields.
    enum Text { EmpNo, FName, LName, Father, IdNo, MelliCode, AccNo, KartNo, TextCount };

    qint64 amt_sum = 0;
    int cnt = 0;
    QList<LeftOutRow> leftOut;
    // The end rows found in the sheets of the workshops whose end is detected.
    QList<QPair<qint64, int>> detectedEnds;

    // Errors: AppError when the total would pass the largest whole number the
    // files can carry (the row is not added).
    void append(const PaymentRow &row);
    // Room for that many more rows, so that a long sheet's list does not move
    // while it grows.
    void reserve(qsizetype more);
    void clear();
    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }

    // A row as the writers read it; valid while the list is not changed.
    PaymentRecord at(qsizetype i) const;
    // Replaces one text of a row (an account or card as the file takes it).
    void setText(qsizetype i, Text field, QStringView value);

    class const_iterator;
    const_iterator begin() const;
    const_iterator end() const;

    // The note of the success message about the employees left unpaid; empty when none.
    QString leftOutNote() const;

private:
    friend class PaymentRecord;
    struct Record {
        qint64 amt = 0;
        qint64 site_code = 0;
        int sheet_row = 0;
        uint32_t block = 0;            // the block of characters holding the row's texts
        uint32_t start = 0;            // where they begin in it
        uint32_t ends[TextCount] = {}; // where each text ends, from start
    };
    struct Store;
    std::shared_ptr<Store> m_store;

    Store &store(); // the list's own, copied first when shared
    void appendRecord(Record record, const QStringView (&texts)[TextCount]);
};

// One employee of the payment list: its texts are views of the list's
// characters, its amounts numbers; it is read, never kept past a change of the list.
class PaymentRecord {
public:
    QStringView emp_no() const { return text(PaymentList::EmpNo); }
    QStringView f_name() const { return text(PaymentList::FName); }
    QStringView l_name() const { return text(PaymentList::LName); }
    QStringView father() const { return text(PaymentList::Father); }
    QStringView id_no() const { return text(PaymentList::IdNo); }
    QStringView melli_code() const { return text(PaymentList::MelliCode); }
    QStringView acc_no() const { return text(PaymentList::AccNo); }
    QStringView kart_no() const { return text(PaymentList::KartNo); }
    qint64 amt() const { return m_record->amt; }
    qint64 site_code() const { return m_record->site_code; }
    int sheet_row() const { return m_record->sheet_row; }

    QStringView text(PaymentList::Text field) const;
    // As PaymentRow::where().
    QString where() const;
    // The row with texts of its own.
    PaymentRow row() const;

private:
    friend class PaymentList;
    PaymentRecord(const PaymentList::Record *record, const char16_t *chars) : m_record(record), m_chars(chars) {}
    const PaymentList::Record *m_record;
    const char16_t *m_chars; // the row's first character
};

class PaymentList::const_iterator {
public:
    const_iterator(const PaymentList *list, qsizetype i) : m_list(list), m_i(i) {}
    PaymentRecord operator*() const { return m_list->at(m_i); }
    const_iterator &operator++()
    {
        ++m_i;
        return *this;
    }
    bool operator==(const const_iterator &other) const { return m_i == other.m_i; }

private:
    const PaymentList *m_list;
    qsizetype m_i;
};
