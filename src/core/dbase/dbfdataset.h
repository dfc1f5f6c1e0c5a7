#pragma once

#include "data/dataset.h"
#include "dbase/dbftable.h"

// A dBase table as a dataset: character fields as text (the code page 1256
// images of their bytes), numeric fields without decimals and logical fields
// as whole numbers, numeric fields with decimals as floating point, dates as
// "other". Deleted records are left out.
class DbfDataSet : public DataSet {
public:
    explicit DbfDataSet(DbfTable &table);
    QList<DataField> fields() const override { return m_fields; }
    bool first() override;
    bool next() override;
    QVariant value(int field) const override;

private:
    DbfTable &m_table;
    QList<DataField> m_fields;
    QList<DbfTable::Field> m_dbf;
    int m_record = -1;
    bool seek(int from);
};
