#pragma once

#include "sheets/workbookreader.h"
#include "workbook/mappingrow.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

// The steps every reader of a payroll workbook shares: column letters, the
// checks and their messages, opening the sheet, cell addresses, the end of the
// data, and reading numbers.

namespace readingsteps {

// Letters of a 0-based column index: 0 "A", 25 "Z", 26 "AA", 701 "ZZ".
QString column_letters(int index);

// Letters of a column as a mapping row must hold them: "A" to "Z" only, not empty.
bool column_letters_ok(const QString &letters);

// The enabled rows must name a column in capital letters A-Z only. Returns the
// first row that does not, if any.
std::optional<MappingRow> first_bad_column(const QList<MappingRow> &rows);
// Runs the check and shows its message for the first failing row; `siteCode`
// non-empty adds the workshop line of the readers that check several workshops.
bool column_letter_check(const QList<MappingRow> &rows, const QString &siteCode = QString());
QString column_letter_message(int lineNo, const QString &siteCode = QString());

// The messages of the input checks.
QString msg_no_workbook();      // workbook box empty
QString msg_workbook_missing(); // no file of that name
QString msg_no_start_row();
QString msg_no_end_row();
QString msg_no_sheet();

// Opens the workbook (with the password when non-empty) and makes the sheet
// with the given 1-based number active, read within the scope (by default the
// whole sheet). Errors: AppError with the reader's message.
std::unique_ptr<WorkbookReader> open_payroll_sheet(const QString &path, const QString &password, int sheet,
                                                   const SheetScope &scope = SheetScope());

// The part of the sheet a task reads: the columns of the given letters and
// the rows from first to last. Letters that name no column are left out:
// reading through them reports the bad address all the same.
SheetScope sheet_scope(const QStringList &letters, int firstRow, int lastRow = INT_MAX);

// Asks whether the active sheet's name is the right one; false for No.
bool sheet_name_confirmation(const WorkbookReader &reader);

// Letters and a row number: "C" and 12 give "C12".
QString cell_address(const QString &letters, int row);

// The last data row: the row before the first one, from the start row on,
// whose cell in the given column is blank after trimming.
int smart_end_row(const WorkbookReader &reader, const QString &letters, int startRow);

// A number from a text that passes number_validate; false otherwise.
bool number_reading(const QString &text, double &value);

} // namespace readingsteps
