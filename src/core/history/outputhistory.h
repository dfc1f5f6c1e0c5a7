#pragma once

#include "history/monthcomparison.h"
#include "history/outputrecord.h"

#include <QList>
#include <QString>
#include <optional>

class TDM;

// What recording one file gave: its id (0 when it could not be recorded), the
// warning to show then, and the comparison with the last recorded month.
struct RecordOutcome {
    qint64 id = 0;
    QString warning;
    MonthComparison comparison;
};

// A recorded file looked at again on disk.
struct VerifyResult {
    enum class State { Same, Changed, Missing };
    OutputRecord record;
    State state = State::Same;
};

// The office's record of what the program wrote: every file with its hash and
// totals, the month-over-month comparison of insurance lists and bank files,
// and the check of the files on disk against what was written.
class OutputHistory {
public:
    explicit OutputHistory(TDM &dm);

    // Records a file just put in place (its path, size and hash are read here),
    // with its employee rows. A file that is in place is never lost for the
    // record: a failure to record is the outcome's warning, nothing is thrown.
    // With `compare`, the rows are compared with the last recorded month of the
    // same kind before this one, and the notes are counted in the record.
    RecordOutcome record(OutputRecord record, const EmployeeRows &employees = {}, bool compare = false);
    // Files put in place together (the insurance pair) recorded as record()
    // does, in one transaction: the employee rows and the comparison belong
    // to the first. One outcome per file, in their order.
    QList<RecordOutcome> recordTogether(QList<OutputRecord> records, const EmployeeRows &employees,
                                        bool compare = false);
    // A printed or exported file of one workshop or several ("2,5"), recorded
    // with its count and total, without employee rows.
    RecordOutcome recordFile(const QString &kind, const QString &sites, const QString &ym, const QString &path,
                             int employees = 0, std::optional<qint64> total = std::nullopt);
    // The outcome of a file that is in place but could not be recorded: the
    // warning names the file and the reason.
    static RecordOutcome notRecorded(const QString &path, const QString &reason);

    // The comparison of two recorded months of a workshop: `ym` against
    // `withYm`, or against the last recorded month before it. nullopt when
    // either month has no record of that kind.
    std::optional<MonthComparison> compare(qint64 siteCode, const QString &kind, const QString &ym,
                                           const QString &withYm = {}) const;

    // Every record of the filter whose file is expected on disk, hashed again:
    // a record whose path a later record (of any month) names is not. What is found
    // is kept with the record, for the month board.
    QList<VerifyResult> verify(const OutputFilter &filter = {}) const;

    // The employee rows of a written dskwor00.dbf, names as the file holds
    // them (Iran System text, see insuranceName). Errors: AppError.
    static EmployeeRows insuranceEmployees(const QString &workerPath);
    // SHA-256 of a file in lower-case hex; empty when it cannot be read.
    static QString sha256(const QString &path);

private:
    // `now` against the last recorded month of the same kind before `r`'s. Errors: DbError.
    std::optional<MonthComparison> compareWithLast(const OutputRecord &r, const EmployeeRows &now) const;

    TDM &m_dm;
};

// Shows the warning of a record that failed, through the message functions.
void showRecordWarning(const RecordOutcome &outcome);
// Whole rials of an amount the lists carry as a double.
qint64 wholeRials(double amount);

// The record of a workshop or a month to a workbook through the dataset
// export: `path` empty asks where to save. Returns the path written; empty
// when nothing was written.
QString export_history(TDM &dm, const OutputFilter &filter, const QString &path);
