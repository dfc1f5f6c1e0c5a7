#pragma once

#include "history/outputhistory.h"

#include <QString>
#include <QStringList>

class TDM;

// What the insurance file viewer hands the dataset export for the employee
// file of a pair: the column titles, the fields decoded from Iran System text,
// the proposed file name and the sheet name.
namespace insuranceexport {
QStringList titles();      // "FIELD=title" items
QStringList convertList(); // DSW_FNAME, DSW_LNAME, ...
QString fileName();        // dskwor00.xlsx
QString sheetName();

// A dBase table just exported to a workbook, on record as kind `export`: the
// workbook's path, size and hash, the table's records and their insurable
// total (DSW_MASH, when the table has it), and the workshop and year-month
// from the header of the pair the table belongs to, when it has one. A failure
// to record is the outcome's warning; nothing is thrown.
RecordOutcome recordExport(TDM &dm, const QString &tablePath, const QString &workbookPath);
// A header's year as four digits: two digits take the century that puts the
// year within fifty years of `thisYear`; empty for anything else.
QString fullYear(const QString &year, int thisYear);
} // namespace insuranceexport
