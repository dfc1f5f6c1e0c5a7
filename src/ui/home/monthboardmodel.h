#pragma once

#include "history/monthboard.h"

#include <QAbstractTableModel>

class TDM;

// The month board as a table: workshops down, months across (oldest at the
// right, as a right-to-left table reads), each cell the outputs recorded
// for that workshop and month.
class MonthBoardModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int SiteRole = Qt::UserRole + 1; // qint64 code of the row's workshop
    static constexpr int YmRole = Qt::UserRole + 2;   // yyyymm of the column
    static constexpr int ChangedRole = Qt::UserRole + 3;

    explicit MonthBoardModel(QObject *parent = nullptr);

    // Reads the record for `months` (yyyymm, oldest first).
    void load(TDM &dm, const QStringList &months);
    const MonthBoard &board() const { return m_board; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    MonthBoard m_board;
};
