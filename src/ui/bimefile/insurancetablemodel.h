#pragma once

#include "insurance/insurancefile.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

class DbfTable;

// One table of an insurance file pair in a grid: the columns given (a file
// field or a field decoded from Iran System text), one row per record that is
// not deleted. The texts are read once when the table is loaded; an edit is
// written to the file at once and the record read back.
class InsuranceTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    InsuranceTableModel(DbfTable &table, QList<InsuranceColumn> columns, QObject *parent = nullptr);

    // Reads every record afresh (after the table was opened or written).
    void reload();
    // Empties the grid (before another pair is loaded).
    void clear();
    // Whether the cells can be edited ("اجازه تغيير").
    void setEditable(bool on);
    bool editable() const { return m_editable; }
    // Whether the file has the column's field (a column without one is hidden).
    bool hasField(int column) const;
    // The record shown in a row (0-based record number of the file).
    int recordOf(int row) const { return m_order.value(row, -1); }
    int rowOf(int record) const { return int(m_order.indexOf(record)); }
    const QList<InsuranceColumn> &columns() const { return m_columns; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Writes the value into its record: refused with a message naming the field
    // when the field cannot take it as it stands; the record then stays as it was.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // Orders the rows by the column's field: amounts as numbers, the rest as text.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

signals:
    // A record was written to the file.
    void recordWritten(int record);

private:
    DbfTable &m_table;
    QList<InsuranceColumn> m_columns;
    QList<bool> m_present;        // by column: the file has the field
    QList<QStringList> m_records; // by record number: the columns' texts; empty for a deleted record
    QList<int> m_order;           // record number of each row
    bool m_editable = false;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;

    QStringList readRecord(int record);
    QString sourceField(int column) const;
    bool isDecoded(int column) const;
    void applyOrder();
};
