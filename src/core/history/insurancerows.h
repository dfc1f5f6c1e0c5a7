#pragma once

#include "history/employeerows.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// What the record keeps of each employee of an insurance list (insurance
// number, national code, names, days, monthly wage, insurable total), read
// out of the bytes of a dskwor00.dbf record. The writer hands the records as
// it posts them and a read-back hands them from the file: both give the
// same rows.
class InsuranceRows {
public:
    struct Field {
        QByteArray name; // as the table names it, in any case
        int length = 0;
    };
    // The table's fields in their order.
    explicit InsuranceRows(const QList<Field> &fields);

    // One record's bytes, deletion flag first, at least recordLength() of
    // them, added to `rows` as the record keeps them.
    void append(const char *record, EmployeeRows &rows) const;
    int recordLength() const { return m_recordLength; }

private:
    struct Place {
        int offset = -1, length = 0;
    };
    Place m_no, m_code, m_first, m_last, m_days, m_wage, m_insurable;
    int m_recordLength = 1;
};
