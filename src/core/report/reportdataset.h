#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// A field of a dataset: its own name and the Persian alias templates use.
struct ReportField {
    QString name;
    QString alias;
};

// What a report reads: rows of fields, under a name ("frxDBDataset1") that the
// template's bands refer to. Values are numbers (double, integer) or text.
class ReportDataset {
public:
    virtual ~ReportDataset() = default;
    virtual QString name() const = 0;
    virtual QList<ReportField> fields() const = 0;
    virtual int rowCount() const = 0;
    virtual QVariant value(int row, int field) const = 0;

    // The field with that alias, or failing that that name; -1 when none.
    int fieldIndex(const QString &aliasOrName) const;
};

// A dataset held in memory: the payment list, the cover letter's one row, the
// rows of a JSON file.
class MemoryDataset : public ReportDataset {
public:
    MemoryDataset(const QString &name, const QList<ReportField> &fields);

    QString name() const override { return m_name; }
    QList<ReportField> fields() const override { return m_fields; }
    int rowCount() const override { return int(m_rows.size()); }
    QVariant value(int row, int field) const override;

    // A row of values in field order (missing values read as empty).
    void appendRow(QVariantList values);
    void reserve(int rows) { m_rows.reserve(rows); }

private:
    QString m_name;
    QList<ReportField> m_fields;
    QList<QVariantList> m_rows;
};
