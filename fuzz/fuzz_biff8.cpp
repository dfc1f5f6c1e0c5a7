// The BIFF8 reader over an arbitrary Workbook stream: every sheet selected and
// a window of its cells read.
#include "base/apperror.h"
#include "sheets/xls_reader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray stream(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        auto reader = openXlsStream(stream, QString());
        for (int s = 1; s <= reader->sheetCount(); ++s) {
            (void)reader->sheetName(s);
            reader->selectSheet(s);
            const int rows = std::min(reader->lastRow(), 64);
            const int columns = std::min(reader->lastColumn(), 32);
            for (int r = 1; r <= rows; ++r) {
                for (int c = 0; c <= columns; ++c)
                    (void)cellText(reader->cell(r, c)).size();
            }
        }
    } catch (const AppError &) {
    }
    return 0;
}
