/*
 * Gives a query model's field names and cell values by position, through its records.
 */
#include "data/popuplist.h"

#include <QSqlRecord>

QString PopupList::fieldName(int column) const
{
    return record().fieldName(column);
}

QVariant PopupList::value(int row, int column) const
{
    return record(row).value(column);
}
