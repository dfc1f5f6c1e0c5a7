#pragma once

#include "dbase/dbftable.h"
#include "insurance/insurancenotes.h"

#include <QString>
#include <functional>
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

// One employee record's values that the Organization's portal would reject,
// none of which stops a list: a national code whose check digit fails, an
// insurance number that is not 8 to 10 digits, days outside 0 to 31, a sex
// other than the two words, a date that is no real Jalali day (yyyymmdd,
// yy/mm/dd or yyyy/mm/dd), a monthly wage that is not days times the daily
// wage (wage_matches), an insurable total that is not the monthly wage plus
// the insurable benefits. `value` gives a field's text (upper-case name) as
// the office reads it (Persian decoded, trimmed), nullopt for a field to leave
// unchecked. `reason` is the same for every record with the note, `detail`
// what this record adds.
struct RecordWarning {
    QString field;
    QString text;
    QString reason;
    QString detail;
};
QList<RecordWarning> employee_record_warnings(const std::function<std::optional<QString>(const QString &)> &value,
                                              int currentJalaliYear);

// Blanks around a text are padding in a dBase field: a text that is too wide
// only because of them (" زن " in a three-letter field) is written without them.
void set_text_trimming_blanks(DbfTable &table, int field, const QString &value);

// The one message that names every value the list could not store.
QString insurance_problems_message(const InsuranceNotes &problems);
