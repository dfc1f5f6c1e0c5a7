#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// A named, typed column of a dataset.
struct DataField {
    enum class Type {
        Text,    // strings and memos
        Integer, // whole numbers and Booleans
        Float,   // floating-point numbers
        Other,   // dates, currency, byte arrays: exported as empty cells
    };
    QString name;
    Type type = Type::Text;
};

// Records to export or print, read front to back: a query, an in-memory list
// or a dBase table each provide one.
class DataSet {
public:
    virtual ~DataSet() = default;
    virtual QList<DataField> fields() const = 0;
    // Goes to the first record; false when there is none.
    virtual bool first() = 0;
    // Goes to the next record; false past the last.
    virtual bool next() = 0;
    // A value of the current record: QString (Text), qint64 (Integer), double
    // (Float); a null QVariant when the record holds none.
    virtual QVariant value(int field) const = 0;
};

// A dataset held in memory: the fields and the rows given.
class MemoryDataSet : public DataSet {
public:
    MemoryDataSet(QList<DataField> fields, QList<QVariantList> rows)
        : m_fields(std::move(fields)), m_rows(std::move(rows))
    {
    }
    QList<DataField> fields() const override { return m_fields; }
    bool first() override { return (m_at = 0) < m_rows.size(); }
    bool next() override { return ++m_at < m_rows.size(); }
    QVariant value(int field) const override { return m_rows.value(m_at).value(field); }

private:
    QList<DataField> m_fields;
    QList<QVariantList> m_rows;
    qsizetype m_at = 0;
};
