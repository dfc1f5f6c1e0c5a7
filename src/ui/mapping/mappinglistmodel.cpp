/*
 * Shows one of ColumnMapping's three lists as a read-only table. The constructor picks the column
 * set for the chosen list, giving each column a header and a function that fetches a row's text.
 * data() calls that function on the live list, so the model stores no rows itself. Whoever changes
 * the mapping must call refresh() afterwards, or the views keep their old row count.
 */
#include "mappinglistmodel.h"

#include "mapping/columnmapping.h"

using namespace Qt::Literals::StringLiterals;

namespace {
const QString kSampleHeader = u"نمونه اطلاعات"_s; // the first data row's cell
} // namespace

MappingListModel::MappingListModel(ColumnMapping &mapping, List list, QObject *parent)
    : QAbstractTableModel(parent), m_mapping(mapping), m_list(list)
{
    // The functions below refer to the caller's ColumnMapping itself, not to this local name, so
    // they stay valid after the constructor returns. The mapping must exist for as long as cells
    // are asked for.
    const ColumnMapping &m = m_mapping;
    switch (list) {
    case List::Columns:
        m_columns = {{u"ستون اکسل"_s, [&m](int r) { return m.excel_cols.at(r).col_name; }, true},
                     {u"شرح"_s, [&m](int r) { return m.excel_cols.at(r).descr; }, false},
                     {kSampleHeader, [&m](int r) { return m.excel_cols.at(r).sample; }, false}};
        break;
    case List::Fields:
        m_columns = {{u"نام فيلد"_s, [&m](int r) { return m.dskwor_fields.at(r).dskwor_field; }, true},
                     {u"شرح"_s, [&m](int r) { return m.dskwor_fields.at(r).descr; }, false}};
        break;
    case List::Pairs:
        m_columns = {{u"ستون اکسل"_s, [&m](int r) { return m.map.at(r).col_name; }, true},
                     {u"شرح اکسل"_s, [&m](int r) { return m.map.at(r).excel_descr; }, false},
                     {kSampleHeader, [&m](int r) { return m.map.at(r).sample; }, false},
                     {u"نام فيلد"_s, [&m](int r) { return m.map.at(r).dskwor_field; }, true},
                     {u"شرح"_s, [&m](int r) { return m.map.at(r).descr; }, false}};
        break;
    }
}

int MappingListModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    switch (m_list) {
    case List::Columns:
        return int(m_mapping.excel_cols.size());
    case List::Fields:
        return int(m_mapping.dskwor_fields.size());
    case List::Pairs:
        return int(m_mapping.map.size());
    }
    return 0;
}

int MappingListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant MappingListModel::data(const QModelIndex &index, int role) const
{
    // The row is checked against the list as it is now, because the list can shrink before
    // refresh() is called and at() must not be given a row past its end.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const Column &c = m_columns.at(index.column());
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return c.text(index.row());
    // leftToRight has one effect here: the cell is centred. Other columns keep the view's default
    // alignment.
    if (role == Qt::TextAlignmentRole && c.leftToRight)
        return int(Qt::AlignCenter);
    return {};
}

QVariant MappingListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount())
        return m_columns.at(section).header;
    // Row numbers are positions counted from 1, so row 0 shows 1; they are not the line_no of the
    // entries.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return {};
}

Qt::ItemFlags MappingListModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// A full reset suits any change to the list, but attached views lose their current row and
// selection, and the caller has to set them again.
void MappingListModel::refresh()
{
    beginResetModel();
    endResetModel();
}
