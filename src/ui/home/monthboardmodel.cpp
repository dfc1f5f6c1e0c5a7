/*
 * Presents a MonthBoard as a Qt table for views. load() replaces the whole board inside a model
 * reset, and the other methods read the result from m_board without changing it. Rows index
 * m_board.sites and columns index m_board.months, so data() turns a position into a workshop and
 * month, then asks the board for the cell they share. headerData() builds its labels from the same
 * two lists.
 */
#include "monthboardmodel.h"

#include "history/monthcomparison.h"

#include <QBrush>
#include <QColor>

using namespace Qt::Literals::StringLiterals;

MonthBoardModel::MonthBoardModel(QObject *parent) : QAbstractTableModel(parent) {}

void MonthBoardModel::load(TDM &dm, const QStringList &months)
{
    // Both the number of workshops and the months can differ after a load, so the whole model is
    // reset; indexes taken before this call are no longer valid.
    beginResetModel();
    m_board.load(dm, months);
    endResetModel();
}

int MonthBoardModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_board.sites.size());
}

int MonthBoardModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_board.months.size());
}

QVariant MonthBoardModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int site = index.row();
    const int month = index.column();
    switch (role) {
    // These roles are answered before the cell is looked up, so a month with no recorded outputs
    // still tells its workshop and month.
    case SiteRole:
        return m_board.sites.at(site).code;
    case YmRole:
        return m_board.months.at(month);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    default:
        break;
    }
    const MonthBoard::Cell *cell = m_board.cell(site, month);
    if (!cell)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return cell->text();
    case Qt::ToolTipRole:
        return cell->toolTip();
    case ChangedRole:
        return cell->changed();
    case Qt::BackgroundRole:
        // Red: a file changed or gone since written; green: the month's three
        // outputs are there; yellow: some of them.
        if (cell->changed())
            return QBrush(QColor(0xF8, 0xC8, 0xC8));
        // Reached only when nothing has changed: a complete month with one changed file stays red.
        if (cell->insurance && cell->bank && cell->paylist)
            return QBrush(QColor(0xCC, 0xEE, 0xCC));
        return QBrush(QColor(0xFF, 0xF3, 0xC4));
    default:
        return {};
    }
}

QVariant MonthBoardModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section < m_board.months.size() ? ymText(m_board.months.at(section)) : QVariant();
    if (section >= m_board.sites.size())
        return {};
    // Rows are labelled like "12 - name (month)"; the bracketed month is left out when lastYm is
    // empty, and so is the tooltip.
    const MonthBoard::Site &s = m_board.sites.at(section);
    if (role == Qt::ToolTipRole)
        return s.lastYm.isEmpty() ? QVariant() : QVariant(u"آخرين ماه ليست : "_s + ymText(s.lastYm));
    return QString::number(s.code) + u" - "_s + s.name +
           (s.lastYm.isEmpty() ? QString() : u" ("_s + ymText(s.lastYm) + u')');
}
