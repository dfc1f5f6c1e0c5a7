#pragma once

#include "insurance/insurancelist.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class DbfTable;

// An insurance file pair opened from either of its two files, as the viewer,
// its printout and `payroll-cli insurance-check` read it.

// The pair of a picked file: the employee file "DSKWOR" + suffix + ".dbf" and
// the header file "DSKKAR" + suffix + ".dbf" in the same folder, the suffix
// being characters 7 and 8 of the picked name ("dskkar05.dbf" gives 05).
struct InsurancePair {
    enum class Problem { None, NoFolder, NotAPairName, WorkerMissing, HeaderMissing };
    Problem problem = Problem::None;
    QString message; // the message of the problem
    QString folder;
    QString suffix;
    QString workerPath; // as found on disk (the name's case may differ)
    QString headerPath;
    bool ok() const { return problem == Problem::None; }
};
InsurancePair find_insurance_pair(const QString &picked);

// An amount of the files as a fixed-point number with four decimals (the
// value times 10,000, rounded half away from zero at the fifth decimal).
// Blank reads 0; nullopt for text that is no number.
std::optional<qint64> amount4(const QString &text);
// A numeric field of the table's current record the same way; a value that is
// no number is refused naming the field, the record and the file. Errors: AppError.
qint64 field_amount4(const DbfTable &table, const QString &field);

// A calculated text field of the viewer: its name, size and the file's field
// it is decoded from (Iran System to Windows text).
struct DecodedField {
    QString name;
    int size = 0;
    QString source;
};
const QList<DecodedField> &worker_decoded_fields(); // f_name, l_name, ...
const QList<DecodedField> &header_decoded_fields(); // name, farm, addres

// A column of the viewer's grids: its title and field (a file field or a
// decoded one); amounts stand right-aligned and read left to right, codes and
// dates centred; `optional` ones show only when the file has the field.
struct InsuranceColumn {
    enum class Kind { Text, Code, Amount };
    QString title;
    QString field;
    Kind kind = Kind::Text;
    bool displayFormat = false; // ",0.#" when the file has the field
};
const QList<InsuranceColumn> &worker_columns();
const QList<InsuranceColumn> &header_columns();
// The title of a file field in the employee grid ("DSW_MAH" gives "دستمزد ماه").
QString worker_field_title(const QString &field);

// One label of the totals bar.
struct InsuranceTotal {
    enum class State { Uncompared, Equal, Differs };
    QString caption;     // before a file is loaded
    QString prefix;      // "جمع کارکرد : "
    QString headerField; // compared with; empty for none
    qint64 sum = 0;      // fixed point, four decimals (the count and the days too)
    std::optional<qint64> header;
    State state = State::Uncompared;
    bool wholeNumber = false; // the count and the days print as plain integers
    QString text() const;     // prefix and the sum, ",0"
};

struct InsuranceFileTotals {
    int records = 0;
    QList<InsuranceTotal> labels; // the eleven labels, in the bar's order
    bool allEqual() const;
};

// The eleven labels before a file is loaded.
QList<InsuranceTotal> initial_insurance_totals();

// The fields the viewer reads by name; a file lacking one is refused with the
// table's own message naming the field. Errors: AppError.
void require_insurance_fields(const DbfTable &worker, const DbfTable &header);

// Walks every employee record from the first and adds up the totals; then
// compares each with the header's first record. Errors: AppError (a missing
// field, a value that is no number).
InsuranceFileTotals insurance_file_totals(DbfTable &worker, DbfTable &header);

// What the office should look at in the employee records (the insurance
// list's own per-record warnings), numbered by record from 1.
QList<InsuranceNote> insurance_file_warnings(DbfTable &worker);

// A field's text as the office reads it: the decoded fields through
// `dostowin`, the rest as stored; trailing blanks removed.
QString insurance_field_text(const DbfTable &table, const QString &field);
