#pragma once

#include "history/outputrecord.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class TDM;

// The home page's month board: for each workshop and each of the last months,
// which outputs were recorded and their totals. It reads the record table
// only (no file is touched), so it opens at once however long the record.
class MonthBoard {
public:
    struct Site {
        qint64 code = 0;
        QString name;
        QString lastYm; // the workshop's last list or payroll month
    };
    // The latest record of each kind the board shows, for one workshop and month.
    struct Cell {
        std::optional<OutputRecord> insurance, bank, paylist;
        bool isEmpty() const { return !insurance && !bank && !paylist; }
        // A recorded file that the last check found changed or gone.
        bool changed() const;
        QString text() const;    // the outputs that exist, in a word each
        QString toolTip() const; // each with its totals
    };
    // One recorded month of a workshop's insurance list, for the chart.
    struct Point {
        QString ym;
        qint64 insurable = 0;
        int employees = 0;
    };

    // `count` months ending with `lastYm` (yyyymm), oldest first.
    static QStringList monthsEnding(const QString &lastYm, int count);
    // The current Jalali month as yyyymm.
    static QString currentYm();

    // Every workshop and the cells of `months` (yyyymm, ascending).
    void load(TDM &dm, const QStringList &months);
    // The workshop's insurance lists over every recorded month, oldest first.
    static QList<Point> chart(TDM &dm, qint64 siteCode);

    QList<Site> sites;
    QStringList months;
    const Cell *cell(int site, int month) const;

private:
    QHash<QPair<qint64, QString>, Cell> m_cells;
};
