/*
 * Presents one table as grid rows from texts held in memory. Reading fills a list indexed by
 * record number, and a second list of record numbers gives the visible rows, so sorting and
 * skipping deleted records touch only that second list. An edit goes row to record to file through
 * PairEditor, and the record is then read back into memory. The table belongs to the caller, and
 * reload has to run after it is opened before any rows appear.
 */
#include "bimefile/insurancetablemodel.h"

#include "base/apperror.h"
#include "data/messages.h"
#include "data/tdm.h"
#include "dbase/dbftable.h"
#include "insurance/paireditor.h"
#include "persian/stom.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <numeric>

using namespace Qt::Literals::StringLiterals;

namespace {

// ",0.#": thousands separators and at most one decimal.
QString amountText(const QString &stored)
{
    const std::optional<qint64> v = amount4(stored);
    // Blank text and text that is no number are shown as stored, not as 0.
    if (!v || stored.trimmed().isEmpty())
        return stored.trimmed();
    // Goes from ten-thousandths to tenths, rounding halves away from zero. 1234.56 is held as
    // 12345600; adding 500 and dividing by 1000 gives 12346 tenths, shown as "1,234.6". The sign
    // is set aside because integer division cuts towards zero.
    const qint64 tenths = (*v < 0 ? -1 : 1) * (((*v < 0 ? -*v : *v) + 500) / 1000);
    const qint64 magnitude = tenths < 0 ? -tenths : tenths;
    const QString digits = QString::number(magnitude / 10);
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits left are a multiple of three: "1234567" gets one
        // before the 2 and one before the 5.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += u',';
        out += digits.at(i);
    }
    if (magnitude % 10 != 0)
        out += u'.' + QString::number(magnitude % 10);
    // The sign comes from the rounded value, so -0.04 shows as "0" and not "-0".
    return tenths < 0 ? u'-' + out : out;
}

} // namespace

// Keeps only a reference, so the table must outlive the model's use of it. Nothing is read here.
InsuranceTableModel::InsuranceTableModel(DbfTable &table, QList<InsuranceColumn> columns, QObject *parent)
    : QAbstractTableModel(parent), m_table(table), m_columns(std::move(columns))
{
}

// The presence check, the reading and the refusal message all take the file's field name from
// here, so they agree on which field stands behind a decoded column.
QString InsuranceTableModel::sourceField(int column) const
{
    return PairEditor::sourceField(m_columns.at(column).field);
}

bool InsuranceTableModel::isDecoded(int column) const
{
    return PairEditor::isDecoded(m_columns.at(column).field);
}

// False for every column until reload has looked at an open table.
bool InsuranceTableModel::hasField(int column) const
{
    return m_present.value(column, false);
}

// Moves the table to the record and needs m_present already filled. An empty list stands for a
// deleted record; a missing field still adds an empty text, so positions keep matching m_columns.
QStringList InsuranceTableModel::readRecord(int record)
{
    m_table.go(record);
    if (m_table.isDeleted())
        return {};
    QStringList texts;
    texts.reserve(m_columns.size());
    for (qsizetype c = 0; c < m_columns.size(); ++c) {
        if (!m_present.at(c))
            texts << QString();
        else if (isDecoded(int(c)))
            texts << TStoM::dostowin(m_table.fieldText(sourceField(int(c)))).trimmed();
        else
            texts << m_table.fieldText(m_columns.at(c).field).trimmed();
    }
    return texts;
}

void InsuranceTableModel::reload()
{
    beginResetModel();
    m_present.clear();
    m_records.clear();
    m_order.clear();
    if (m_table.isOpen()) {
        // Must come before the records are read, because readRecord looks up m_present for each
        // column.
        for (qsizetype c = 0; c < m_columns.size(); ++c)
            m_present << m_table.hasField(sourceField(int(c)));
        const int count = m_table.recordCount();
        m_records.reserve(count);
        for (int r = 0; r < count; ++r) {
            // Deleted records keep their empty entry so that the list index stays the record
            // number. With record 1 of four deleted, m_records has four entries and m_order holds
            // 0, 2, 3.
            m_records << readRecord(r);
            if (!m_records.last().isEmpty())
                m_order << r;
        }
        if (count > 0)
            m_table.go(0);
    }
    // The chosen sorting survives a reload; only clear drops it, which puts the next pair in file
    // order.
    applyOrder();
    endResetModel();
}

void InsuranceTableModel::clear()
{
    beginResetModel();
    m_present.clear();
    m_records.clear();
    m_order.clear();
    m_sortColumn = -1;
    endResetModel();
}

void InsuranceTableModel::setEditable(bool on)
{
    m_editable = on;
    // The flags depend on m_editable, so the view is told to refresh its cells. An empty grid is
    // left out because it has no valid corner indexes.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {});
}

int InsuranceTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_order.size());
}

int InsuranceTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant InsuranceTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_order.size())
        return {};
    const InsuranceColumn &column = m_columns.at(index.column());
    // Two steps: the row gives the record number, and the record number gives the texts.
    const QString &text = m_records.at(m_order.at(index.row())).at(index.column());
    switch (role) {
    case Qt::DisplayRole:
        if (column.kind == InsuranceColumn::Kind::Amount) {
            // Amounts read left to right inside the right-to-left grid.
            const QString shown = column.displayFormat ? amountText(text) : text;
            // An empty amount stays truly empty instead of becoming a pair of invisible direction
            // marks.
            return shown.isEmpty() ? shown : ltrIsolate(shown);
        }
        return text;
    case Qt::EditRole:
        // The editor starts from the stored text, without thousands separators or direction marks.
        return text;
    case Qt::TextAlignmentRole:
        // AlignAbsolute keeps amounts on the right; otherwise the right-to-left layout would
        // mirror the alignment.
        if (column.kind == InsuranceColumn::Kind::Amount)
            return QVariant::fromValue(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
        if (column.kind == InsuranceColumn::Kind::Code)
            return QVariant::fromValue(Qt::AlignCenter);
        return {};
    default:
        return {};
    }
}

QVariant InsuranceTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_columns.size())
        return m_columns.at(section).title;
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return {};
}

Qt::ItemFlags InsuranceTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (m_editable && index.isValid() && hasField(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool InsuranceTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !m_editable || !hasField(index.column()))
        return false;
    const int record = m_order.at(index.row());
    const InsuranceColumn &column = m_columns.at(index.column());
    // The input is put into its typed form before comparing, so the comparison is made with the
    // text that would be written.
    const QString typed = PairEditor::typedText(column, value.toString());
    if (typed == m_records.at(record).at(index.column()))
        return false; // nothing changed: the record is not written
    const QString field = sourceField(index.column());
    const QString title = column.title;
    // An empty reason means the value was written.
    const QString reason = PairEditor(m_table).setValue(record, column, typed);
    if (!reason.isEmpty()) {
        // The record as the file holds it: nothing of the refused value stays.
        try {
            m_records[record] = readRecord(record);
        } catch (const AppError &) {
        }
        MessageDialog(u"مقدار "_s + quotedValue(typed) + u" براي فيلد "_s + ltrIsolate(field) + u" ("_s + title +
                          u") ثبت نشد : "_s + reason,
                      TMsgDlgType::mtError, mbOK, 0);
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
        return false;
    }
    // Reading back shows what the file now holds, which may differ from what was typed. The row
    // keeps its place even if its sort key changed, until the next sort or reload.
    m_records[record] = readRecord(record);
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    // Sent last, so listeners find the file and the model already in agreement.
    emit recordWritten(record);
    return true;
}

void InsuranceTableModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= m_columns.size())
        return;
    m_sortColumn = column;
    m_sortOrder = order;
    emit layoutAboutToBeChanged();
    // Selections and open editors hold on to rows. Their record numbers are noted before
    // reordering, and rowOf then gives each one its new row, so the selection follows the record.
    const QModelIndexList before = persistentIndexList();
    QList<int> records;
    for (const QModelIndex &i : before)
        records << m_order.value(i.row(), -1);
    applyOrder();
    QModelIndexList after;
    for (qsizetype i = 0; i < before.size(); ++i)
        after << index(rowOf(records.at(i)), before.at(i).column());
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

// Only m_order is rearranged. With no sort column it stays as reload built it, in file order.
void InsuranceTableModel::applyOrder()
{
    if (m_sortColumn < 0)
        return;
    const int c = m_sortColumn;
    const bool amount = m_columns.at(c).kind == InsuranceColumn::Kind::Amount;
    QCollator collator(QLocale(QLocale::Persian, QLocale::Iran));
    // Runs of digits compare as numbers, so "9" comes before "10".
    collator.setNumericMode(true);
    auto less = [&](int a, int b) {
        const QString &x = m_records.at(a).at(c), &y = m_records.at(b).at(c);
        if (amount) {
            // Texts that are no amount sort as 0.
            const qint64 nx = amount4(x).value_or(0), ny = amount4(y).value_or(0);
            if (nx != ny)
                return nx < ny;
        } else if (const int k = collator.compare(x, y); k != 0) {
            return k < 0;
        }
        return a < b; // equal keys keep the file's order
    };
    // Descending swaps the arguments, which keeps the comparison strict and gives the exact
    // reverse of ascending: records 2 and 5 with equal keys come as 5, 2.
    std::stable_sort(m_order.begin(), m_order.end(),
                     [&](int a, int b) { return m_sortOrder == Qt::AscendingOrder ? less(a, b) : less(b, a); });
}
