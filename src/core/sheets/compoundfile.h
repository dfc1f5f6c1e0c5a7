#pragma once

#include "sheets/workbookreader.h"

#include <QByteArray>
#include <QString>
#include <memory>

// A workbook kept in an OLE compound file: an .xls (BIFF8, maybe encrypted) or
// an encrypted .xlsx package.
struct CompoundWorkbook {
    // Exactly one of the two is set: the decrypted .xlsx package (a zip in
    // memory), or the reader of an .xls.
    QByteArray xlsxPackage;
    std::unique_ptr<WorkbookReader> xls;
};

bool isCompoundFile(const QByteArray &bytes);

// Opens the compound file's workbook with the password (an empty password
// tries "VelvetSweatshop" first). Errors: sheeterrors.
CompoundWorkbook openCompoundWorkbook(const QByteArray &bytes, const QString &password);
