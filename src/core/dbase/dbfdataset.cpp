#include "dbase/dbfdataset.h"

DbfDataSet::DbfDataSet(DbfTable &table) : m_table(table), m_dbf(table.fields())
{
    for (const DbfTable::Field &f : m_dbf) {
        DataField::Type type = DataField::Type::Other;
        if (f.type == 'C')
            type = DataField::Type::Text;
        else if (f.type == 'L' || (f.type == 'N' && f.decimals == 0))
            type = DataField::Type::Integer;
        else if (f.type == 'N' || f.type == 'F')
            type = DataField::Type::Float;
        m_fields.append({f.name, type});
    }
}

bool DbfDataSet::seek(int from)
{
    for (m_record = from; m_record < m_table.recordCount(); ++m_record) {
        m_table.go(m_record);
        if (!m_table.isDeleted())
            return true;
    }
    return false;
}

bool DbfDataSet::first()
{
    return seek(0);
}

bool DbfDataSet::next()
{
    return seek(m_record + 1);
}

QVariant DbfDataSet::value(int field) const
{
    const DbfTable::Field &f = m_dbf.at(field);
    if (f.type == 'C')
        return m_table.fieldText(f.name);
    if (m_table.fieldIsBlank(f.name))
        return {};
    if (f.type == 'L') {
        const QString t = m_table.fieldText(f.name).toUpper();
        return qint64(t == u"T" || t == u"Y" ? 1 : 0);
    }
    if (m_fields.at(field).type == DataField::Type::Integer)
        return qint64(m_table.fieldNumber(f.name));
    if (m_fields.at(field).type == DataField::Type::Float)
        return m_table.fieldNumber(f.name);
    return {};
}
