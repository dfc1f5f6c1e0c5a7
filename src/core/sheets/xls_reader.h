#pragma once

#include "sheets/workbookreader.h"
#include "sheets/xls_dateformat.h"

#include <QByteArray>
#include <QString>
#include <memory>

// Reads the BIFF8 Workbook stream of an .xls (taken out of its compound file).
// When the stream starts with a FILEPASS record it is decrypted first, with
// the passwords of passwordsToTry(). Errors: sheeterrors. A stream that is a
// view into the file's bytes (CfbFile::streamInPlace) comes with those bytes,
// which the reader keeps for as long as it reads the stream.
std::unique_ptr<WorkbookReader> openXlsStream(QByteArray workbookStream, const QString &password,
                                              QByteArray streamOwner = QByteArray());
