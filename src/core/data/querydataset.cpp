#include "data/querydataset.h"

#include <QSqlField>
#include <QSqlRecord>

namespace {

DataField::Type typeOf(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::QString:
    case QMetaType::QByteArray: // SQLite text without a declared type
        return DataField::Type::Text;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return DataField::Type::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return DataField::Type::Float;
    default:
        return DataField::Type::Other;
    }
}

} // namespace

QList<DataField> QueryDataSet::fields() const
{
    QList<DataField> out;
    const QSqlRecord record = m_query.record();
    for (int i = 0; i < record.count(); ++i)
        out.append({record.fieldName(i), typeOf(record.field(i).metaType())});
    return out;
}

QVariant QueryDataSet::value(int field) const
{
    const QVariant v = m_query.value(field);
    if (v.isNull())
        return {};
    switch (typeOf(m_query.record().field(field).metaType())) {
    case DataField::Type::Text:
        return v.toString();
    case DataField::Type::Integer:
        return v.toLongLong();
    case DataField::Type::Float:
        return v.toDouble();
    default:
        return v;
    }
}
