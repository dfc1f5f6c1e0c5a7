#pragma once

#include "history/outputrecord.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringView>
#include <vector>

// The employee rows of one insurance list or bank file as the record keeps
// them: UTF-8 lines of eight tab-separated values in the order of Field, with
// the place of every value. A list of ten thousand is built, stored, read
// back and compared without a string per value; a tab or a line break inside
// a value becomes a blank, since it would split the line.
class EmployeeRows {
public:
    enum Field { InsuranceNo, NationalCode, Name, Days, MonthlyWage, Insurable, Account, Amount, FieldCount };

    EmployeeRows() = default;
    explicit EmployeeRows(const QList<OutputEmployee> &rows);
    // The lines as the record keeps them; a damaged line (not eight values) is left out.
    static EmployeeRows fromText(QByteArray text);

    // Room for `rows` rows of about `bytesPerRow` bytes each.
    void reserve(qsizetype rows, qsizetype bytesPerRow);
    void append(const OutputEmployee &e);

    // A row is added value by value in the order of Field: a value is written
    // in one piece or several, and next() ends it (after the eighth, the row).
    EmployeeRows &text(QStringView piece);
    // Each byte one character (the Iran System text of an insurance list).
    EmployeeRows &latin1(QByteArrayView piece);
    EmployeeRows &number(qint64 value);
    EmployeeRows &next()
    {
        open();
        const bool last = m_field == FieldCount - 1;
        *room(1) = last ? '\n' : '\t';
        ++m_used;
        m_open = false;
        m_field = last ? 0 : m_field + 1;
        if (last)
            m_places.push_back(quint32(m_used));
        return *this;
    }

    qsizetype size() const { return qsizetype(m_places.size() / Stride); }
    bool isEmpty() const { return size() == 0; }
    // A value's UTF-8 bytes.
    QByteArrayView value(qsizetype row, Field field) const
    {
        const quint32 *at = m_places.data() + row * Stride + field;
        return QByteArrayView(m_text.constData() + at[0], qsizetype(at[1] - at[0]) - 1);
    }
    qint64 numberAt(qsizetype row, Field field) const;
    QString textAt(qsizetype row, Field field) const;
    OutputEmployee at(qsizetype row) const;
    QList<OutputEmployee> toList() const;
    // Every line, each ended by a line break.
    QByteArrayView lines() const { return QByteArrayView(m_text.constData(), m_used); }

private:
    // Each row's places: the start of each value, then one past its line break.
    static constexpr int Stride = FieldCount + 1;
    // Room for `bytes` more at the end of the text.
    char *room(qsizetype bytes)
    {
        if (m_text.size() < m_used + bytes)
            grow(bytes);
        return m_text.data() + m_used;
    }
    void grow(qsizetype bytes);
    void open()
    {
        if (!m_open) {
            m_places.push_back(quint32(m_used));
            m_open = true;
        }
    }

    QByteArray m_text;
    qsizetype m_used = 0;
    std::vector<quint32> m_places;
    int m_field = 0;     // of the row being added
    bool m_open = false; // its value has begun
};
