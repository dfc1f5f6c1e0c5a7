// The BIFF8 writer's output through our own reader: the input is read as a
// table of cells (row and column steps, texts of Persian letters of any
// length, numbers of any bits); every cell must come back as written.
#include "data/apperror.h"
#include "sheets/xls_reader.h"
#include "sheets/xlssheetwriter.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

struct Input {
    const uint8_t *p;
    size_t left;
    bool take(void *out, size_t n)
    {
        if (left < n)
            return false;
        std::memcpy(out, p, n);
        p += n;
        left -= n;
        return true;
    }
};

struct Written {
    int row, column;
    bool text;
    QString s;
    double n;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString alphabet = QStringLiteral("ابپتثجچحخدذرزژسشصضطظعغفقکگلمنوهیيكءآأؤإئةى\u200c 09azAZ");
    Input in{data, size};
    XlsSheetWriter writer;
    QList<Written> cells;
    int row = 1, column = 0;
    uint8_t op = 0;
    while (in.take(&op, 1) && cells.size() < 4000) {
        if (op & 0x80) {
            row += 1 + (op & 0x0F);
            column = 0;
        } else {
            column += 1 + (op & 0x07);
        }
        if (row > 65536 || column > 255)
            break;
        Written w{row, column, (op & 0x40) != 0, {}, 0};
        if (w.text) {
            uint16_t length = 0, seed = 0;
            if (!in.take(&length, 2) || !in.take(&seed, 2))
                break;
            length = uint16_t(1 + length % 12000);
            for (int i = 0; i < length; ++i)
                w.s += alphabet[(seed + i * 7) % alphabet.size()];
            writer.setText(w.row, w.column, w.s);
        } else {
            if (!in.take(&w.n, 8))
                break;
            if (!std::isfinite(w.n))
                w.n = 0;
            writer.setNumber(w.row, w.column, w.n);
        }
        cells.append(w);
    }
    try {
        auto reader = openXlsStream(writer.workbookStream(), QString());
        for (const Written &w : cells) {
            const CellValue v = reader->cell(w.row, w.column);
            const bool same = w.text ? v.type == CellValue::Type::Text && v.text == w.s
                                     : v.type == CellValue::Type::Number && (v.number == w.n);
            if (!same)
                __builtin_trap();
        }
    } catch (const AppError &) {
        __builtin_trap(); // our own output must always read
    }
    return 0;
}
