#pragma once

#include "dbase/dbftable.h"
#include "insurance/insurancenotes.h"

#include <QString>
#include <array>
#include <optional>

// The checks on the values of an insurance list, and how their notes are told.
// `upper` is a mapping row's field name in capitals, `def` the employee
// table's field it is stored in.

// Why a value cannot be stored as it stands (empty when it can): a character
// of a text that the pair's code pages cannot hold, a negative number, days above 31 or with a fraction, a
// marriage allowance that is no number.
QString value_problem(const QString &upper, const DbfTable::Field &def, const QString &value);
// Why the table refused a value: not a number, or wider than the field.
QString field_error_reason(const DbfTable::Field &def, const QString &value);
// A number with a fraction a whole-number field would round away.
bool has_fraction(const QString &value);
// What the office should look at (empty when nothing): a national code whose
// check digit fails, an insurance number that is not 8 to 10 digits, a sex
// other than the two words.
QString value_warning(const QString &upper, const QString &value);
bool national_code_ok(const QString &code);

// An issue or start date of 0, or any empty date, is not given: nothing to check.
bool date_not_given(const QString &upper, const QString &text);
// Days times the daily wage against the monthly wage, allowing the daily
// wage's rounding: less than a rial a day, or 0.1 percent.
bool wage_matches(double days, double daily, double monthly);

// The values of one employee record that the checks below look at, by
// field. A text is the office's reading of the field (Persian decoded,
// trimmed); nullopt leaves the field unchecked. An amount may come already
// read as a number (a blank one as 0), so that a writer that has it converts
// it once; otherwise it is read from its text.
struct RecordValues {
    enum Field { NatCode, Id1, Sex, Days, IDate, BDate, SDate, EDate, Daily, Monthly, Benefits, Insurable, Count };
    // The employee table's name of each field, in capitals.
    static const std::array<QString, Count> &names();
    std::array<std::optional<QString>, Count> text;
    std::array<std::optional<double>, Count> number;
};

// One employee record's values that the Organization's portal would reject,
// none of which stops a list: a national code whose check digit fails, an
// insurance number that is not 8 to 10 digits, days outside 0 to 31, a sex
// other than the two words, a date that is no real Jalali day (yyyymmdd,
// yy/mm/dd or yyyy/mm/dd), a monthly wage that is not days times the daily
// wage (wage_matches), an insurable total that is not the monthly wage plus
// the insurable benefits. `reason` is the same for every record with the
// note, `detail` what this record adds.
struct RecordWarning {
    QString field;
    QString text;
    QString reason;
    QString detail;
    RecordValues::Field which = RecordValues::Count; // the field, by number
};
QList<RecordWarning> employee_record_warnings(const RecordValues &values, int currentJalaliYear);

// Blanks around a text are padding in a dBase field: a text that is too wide
// only because of them (" زن " in a three-letter field) is written without them.
void set_text_trimming_blanks(DbfTable &table, int field, const QString &value);

// The one message that names every value the list could not store.
QString insurance_problems_message(const InsuranceNotes &problems);
