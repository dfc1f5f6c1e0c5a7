#pragma once

#include "sheets/sheetwriter.h"

#include <QByteArray>
#include <QList>

// The fixed parts of a one-sheet .xlsx package, and its style sheet.
namespace xlsxparts {

constexpr const char *kSheetPart = "xl/worksheets/sheet1.xml";

QByteArray contentTypes();
QByteArray packageRelationships();
QByteArray workbook(const QString &sheetName);
QByteArray workbookRelationships();
// One cell format (xf) for each format, in order: format n is style n. Fonts
// and number formats shared by several formats are written once.
QByteArray styles(const QList<CellFormat> &formats);

} // namespace xlsxparts
