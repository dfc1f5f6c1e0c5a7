// The workbook writers' output through our own reader: the input is read as a
// table of cells (row and column steps, texts of Persian letters of any length
// or texts spelled out from an alphabet of XML's and Excel's awkward
// characters, numbers of any bits); both the .xls and the .xlsx writer write
// it, and every cell must come back from each as written.
#include "base/apperror.h"
#include "sheets/xls_reader.h"
#include "sheets/xlssheetwriter.h"
#include "sheets/xlsxreader.h"
#include "sheets/xlsxsheetwriter.h"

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

// Persian letters, and what the XML of an .xlsx must escape or keep: entities,
// controls, the carriage return, the pieces of "_x0041_", the ends of a space,
// a character beyond 16 bits (its two halves), U+FFFE.
const QString kLetters = QStringLiteral("ابپتثجچحخدذرزژسشصضطظعغفقکگلمنوهیيكءآأؤإئةى\u200c 09azAZ");
const QString kAwkward = QStringLiteral("_x0041F_&<>\"' \t\n\r\u0001\u001f\U0001F600\uFFFE\u00e9\u0627");

// A text of `length` letters from a seed (long texts cross the shared string
// table's CONTINUE records), or one spelled out from the input.
bool takeText(Input &in, bool spelled, QString &s)
{
    if (spelled) {
        uint8_t length = 0;
        if (!in.take(&length, 1))
            return false;
        for (int i = 0; i < 1 + length % 48; ++i) {
            uint8_t pick = 0;
            if (!in.take(&pick, 1))
                return false;
            s += kAwkward[pick % kAwkward.size()];
        }
        return true;
    }
    uint16_t length = 0, seed = 0;
    if (!in.take(&length, 2) || !in.take(&seed, 2))
        return false;
    length = uint16_t(1 + length % 12000);
    for (int i = 0; i < length; ++i)
        s += kLetters[(seed + i * 7) % kLetters.size()];
    return true;
}

// The .xlsx carries no half of a surrogate pair: a lone one comes back as U+FFFD.
QString asXlsxKeepsIt(const QString &s)
{
    QString out = s;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out[i].isHighSurrogate() && i + 1 < out.size() && out[i + 1].isLowSurrogate())
            ++i;
        else if (out[i].isSurrogate())
            out[i] = QChar(0xFFFD);
    }
    return out;
}

void check(const WorkbookReader &reader, const QList<Written> &cells, bool xlsx)
{
    for (const Written &w : cells) {
        const CellValue v = reader.cell(w.row, w.column);
        const bool same = w.text ? v.type == CellValue::Type::Text && v.text == (xlsx ? asXlsxKeepsIt(w.s) : w.s)
                                 : v.type == CellValue::Type::Number && (v.number == w.n);
        if (!same)
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Input in{data, size};
    XlsSheetWriter xls;
    XlsxSheetWriter xlsx;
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
            if (!takeText(in, (op & 0x20) != 0, w.s))
                break;
            xls.setText(w.row, w.column, w.s);
            xlsx.setText(w.row, w.column, w.s);
        } else {
            if (!in.take(&w.n, 8))
                break;
            if (!std::isfinite(w.n))
                w.n = 0;
            xls.setNumber(w.row, w.column, w.n);
            xlsx.setNumber(w.row, w.column, w.n);
        }
        cells.append(w);
    }
    try {
        check(*openXlsStream(xls.workbookStream(), QString()), cells, false);
        check(*openXlsxPackage(xlsx.finishedPackage()), cells, true);
    } catch (const AppError &) {
        __builtin_trap(); // our own output must always read
    }
    return 0;
}
