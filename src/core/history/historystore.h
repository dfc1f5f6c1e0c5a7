#pragma once

#include "history/employeerows.h"
#include "history/outputrecord.h"

#include <QList>
#include <optional>

class TDM;

// Every statement on output_history and its employee rows.
class HistoryStore {
public:
    explicit HistoryStore(TDM &dm);

    // The record and its employee rows in one transaction; returns its id. Errors: DbError.
    qint64 insert(const OutputRecord &record, const EmployeeRows &employees = {}) const;
    // Files written together (the insurance pair) in one transaction, the
    // employee rows (as packRows gives them, compressed before the database is
    // held) kept with the first; returns their ids. Errors: DbError.
    QList<qint64> insertPacked(const QList<OutputRecord> &records, const QByteArray &firstRows) const;
    // In the order they were written (oldest first).
    QList<OutputRecord> records(const OutputFilter &filter = {}) const;
    std::optional<OutputRecord> find(qint64 id) const;
    EmployeeRows rows(qint64 historyId) const;
    QList<OutputEmployee> employees(qint64 historyId) const;
    // The latest record of that kind for the workshop and month; with `beforeYm`
    // true, the latest of an earlier month instead.
    std::optional<OutputRecord> latest(qint64 siteCode, const QString &kind, const QString &ym,
                                       bool beforeYm = false) const;
    // Only the columns the month board shows, of the months from `fromYm` on.
    QList<OutputRecord> boardRecords(const QString &fromYm) const;
    // What a check of the files found, by record id (empty: as written).
    void setStates(const QList<QPair<qint64, QString>> &states) const;
    // The statement of records() for a dataset (the export); its parameters in `params`.
    static QString listSql(const OutputFilter &filter, QVariantMap &params);

    // The employee rows as the one block output_history_rows keeps.
    static QByteArray packRows(const EmployeeRows &rows);
    static EmployeeRows unpackRows(const QByteArray &block);

private:
    TDM &m_dm;
};
