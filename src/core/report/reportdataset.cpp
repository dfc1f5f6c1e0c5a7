#include "report/reportdataset.h"

int ReportDataset::fieldIndex(const QString &aliasOrName) const
{
    const QList<ReportField> all = fields();
    for (int i = 0; i < all.size(); ++i) {
        if (all.at(i).alias == aliasOrName)
            return i;
    }
    for (int i = 0; i < all.size(); ++i) {
        if (all.at(i).name == aliasOrName)
            return i;
    }
    return -1;
}

MemoryDataset::MemoryDataset(const QString &name, const QList<ReportField> &fields) : m_name(name), m_fields(fields) {}

QVariant MemoryDataset::value(int row, int field) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    const QVariantList &r = m_rows.at(row);
    return field >= 0 && field < r.size() ? r.at(field) : QVariant();
}

void MemoryDataset::appendRow(QVariantList values)
{
    m_rows.append(std::move(values));
}
