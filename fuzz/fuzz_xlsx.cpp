// libFuzzer target: the .xlsx reader over an arbitrary package. Every input
// must end in a workbook or in the reader's AppError; nothing else.

#include "base/apperror.h"
#include "sheets/xlsxreader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const auto book = openXlsxPackage(bytes);
        for (int s = 1; s <= std::min(book->sheetCount(), 4); ++s) {
            book->sheetName(s);
            book->selectSheet(s);
            const int rows = std::min(book->lastRow(), 64);
            const int columns = std::min(book->lastColumn(), 64);
            for (int r = 1; r <= rows; ++r)
                for (int c = 0; c <= columns; ++c)
                    cellText(book->cell(r, c));
        }
    } catch (const AppError &) {
    }
    return 0;
}
