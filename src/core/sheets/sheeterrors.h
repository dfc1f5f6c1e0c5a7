#pragma once

#include "base/apperror.h"

// The errors of reading and writing workbooks. Each is an AppError with its
// own Persian message, so a wrong password is never mistaken for a damaged file.
namespace sheeterrors {
// A workbook that opens only with a password, and the one given (or none) is
// not it. Told apart by its type: the command line asks for the password then.
class WrongPassword : public AppError {
public:
    using AppError::AppError;
};

// A workbook part nests a handful of elements deep; one past this depth is
// built to make a parser's element stack grow, and is refused.
constexpr int maxXmlNesting = 1000;

AppError cannotOpen(const QString &path);    // missing or unreadable file
AppError notAWorkbook(const QString &path);  // neither xlsx nor xls (Excel 95 included)
AppError notARegularFile(const QString &path); // a folder, a device, a pipe
AppError damaged(const QString &detail);     // a workbook whose content is broken
// A part nested deeper than maxXmlNesting elements; the part name comes already quoted.
AppError tooDeep(const QString &quotedPart);
WrongPassword wrongPassword(); // the password is wrong or missing
AppError unsupportedEncryption();
AppError noSuchSheet(int sheet, int count);
AppError badCellAddress(const QString &a1);
// A workbook that could not be written; `path` is empty when it was in memory.
AppError notWritten(const QString &path, const QString &reason);
} // namespace sheeterrors
