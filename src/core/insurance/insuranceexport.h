#pragma once

#include <QString>
#include <QStringList>

// What the insurance file viewer hands the dataset export for the employee
// file of a pair: the column titles, the fields decoded from Iran System text,
// the proposed file name and the sheet name.
namespace insuranceexport {
QStringList titles();      // "FIELD=title" items
QStringList convertList(); // DSW_FNAME, DSW_LNAME, ...
QString fileName();        // dskwor00.xlsx
QString sheetName();
} // namespace insuranceexport
