#include "sheets/xls_reader.h"

#include "data/messages.h"
#include "data/progress.h"
#include "sheets/compoundfile.h"
#include "sheets/crypto_xls.h"
#include "sheets/sheeterrors.h"
#include "sheets/xlsx_sheet.h"

#include <QHash>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

enum Record : uint16_t {
    kFormula = 0x0006,
    kEof = 0x000A,
    kDateMode = 0x0022,
    kFilePass = 0x002F,
    kContinue = 0x003C,
    kBoundSheet = 0x0085,
    kMulRk = 0x00BD,
    kRString = 0x00D6,
    kXf = 0x00E0,
    kSst = 0x00FC,
    kLabelSst = 0x00FD,
    kNumber = 0x0203,
    kLabel = 0x0204,
    kBoolErr = 0x0205,
    kString = 0x0207,
    kRk = 0x027E,
    kFormat = 0x041E,
    kBof = 0x0809,
};

[[noreturn]] void fail(const QString &detail)
{
    throw sheeterrors::damaged(detail);
}

QString errorText(uint8_t code)
{
    switch (code) {
    case 0x00:
        return u"#NULL!"_s;
    case 0x07:
        return u"#DIV/0!"_s;
    case 0x0F:
        return u"#VALUE!"_s;
    case 0x17:
        return u"#REF!"_s;
    case 0x1D:
        return u"#NAME?"_s;
    case 0x24:
        return u"#NUM!"_s;
    case 0x2A:
        return u"#N/A"_s;
    case 0x2B:
        return u"#GETTING_DATA"_s;
    default:
        return u"#N/A"_s;
    }
}

double rkValue(uint32_t rk)
{
    double value;
    if (rk & 0x02) {
        value = double(int32_t(rk) >> 2);
    } else {
        const uint64_t bits = uint64_t(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 0x01) ? value / 100 : value;
}

// The data of a record and of the CONTINUE records after it, read as one
// piece. Character data that crosses into a CONTINUE starts there with a
// fresh option byte that says whether the characters go on compressed.
class Pieces {
public:
    void add(const uint8_t *data, qsizetype size) { m_pieces.push_back({data, size}); }

    bool atEnd() const
    {
        size_t p = m_piece;
        qsizetype o = m_offset;
        while (p < m_pieces.size() && o >= m_pieces[p].size) {
            ++p;
            o = 0;
        }
        return p >= m_pieces.size();
    }

    bool bytes(uint8_t *out, qsizetype count)
    {
        while (count > 0) {
            if (!normalise())
                return false;
            const qsizetype take = std::min(count, m_pieces[m_piece].size - m_offset);
            if (out) {
                std::memcpy(out, m_pieces[m_piece].data + m_offset, size_t(take));
                out += take;
            }
            m_offset += take;
            count -= take;
        }
        return true;
    }
    bool skip(qsizetype count) { return bytes(nullptr, count); }
    bool u8(uint8_t &v) { return bytes(&v, 1); }
    bool u16(uint16_t &v)
    {
        uint8_t b[2];
        if (!bytes(b, 2))
            return false;
        v = qFromLittleEndian<uint16_t>(b);
        return true;
    }
    bool u32(uint32_t &v)
    {
        uint8_t b[4];
        if (!bytes(b, 4))
            return false;
        v = qFromLittleEndian<uint32_t>(b);
        return true;
    }

    // count characters, starting in the option byte's encoding.
    bool chars(QString &out, qsizetype count, bool wide)
    {
        out.clear();
        out.reserve(std::min<qsizetype>(count, 8224));
        while (count > 0) {
            if (m_piece >= m_pieces.size())
                return false;
            if (m_offset >= m_pieces[m_piece].size) {
                // A new CONTINUE piece: its first byte is a fresh option byte.
                ++m_piece;
                m_offset = 0;
                if (m_piece >= m_pieces.size() || m_pieces[m_piece].size < 1)
                    return false;
                wide = m_pieces[m_piece].data[0] & 0x01;
                m_offset = 1;
                continue;
            }
            const Piece &piece = m_pieces[m_piece];
            const qsizetype width = wide ? 2 : 1;
            const qsizetype take = std::min(count, (piece.size - m_offset) / width);
            if (take == 0)
                return false; // half a character at the end of a piece
            const uint8_t *src = piece.data + m_offset;
            const qsizetype at = out.size();
            out.resize(at + take);
            QChar *dst = out.data() + at;
            for (qsizetype i = 0; i < take; ++i)
                dst[i] = wide ? QChar(char16_t(src[2 * i] | (src[2 * i + 1] << 8))) : QChar(char16_t(src[i]));
            m_offset += take * width;
            count -= take;
        }
        return true;
    }

    // An XLUnicodeRichExtendedString (the SST form) or XLUnicodeString.
    bool string(QString &out, bool lengthIsByte = false)
    {
        uint16_t count = 0;
        if (lengthIsByte) {
            uint8_t c;
            if (!u8(c))
                return false;
            count = c;
        } else if (!u16(count)) {
            return false;
        }
        uint8_t flags = 0;
        if (!u8(flags))
            return false;
        uint16_t runs = 0;
        uint32_t extSize = 0;
        if ((flags & 0x08) && !u16(runs))
            return false;
        if ((flags & 0x04) && !u32(extSize))
            return false;
        if (!chars(out, count, flags & 0x01))
            return false;
        // Formatting runs and phonetic data follow the characters; skipped.
        return skip(qsizetype(runs) * 4) && skip(qsizetype(extSize));
    }

    qsizetype remaining() const
    {
        qsizetype total = 0;
        for (size_t p = m_piece; p < m_pieces.size(); ++p)
            total += m_pieces[p].size - (p == m_piece ? m_offset : 0);
        return total;
    }

private:
    struct Piece {
        const uint8_t *data;
        qsizetype size;
    };

    // Moves past exhausted pieces.
    bool normalise()
    {
        while (m_piece < m_pieces.size() && m_offset >= m_pieces[m_piece].size) {
            ++m_piece;
            m_offset = 0;
        }
        return m_piece < m_pieces.size();
    }

    std::vector<Piece> m_pieces;
    size_t m_piece = 0;
    qsizetype m_offset = 0;
};

struct Sheet {
    QString name;
    uint32_t offset = 0;
    bool loaded = false;
    SheetScope scope;    // of the cells loaded
    XlsxCellStore cells; // values as the records hold them; text only when a cell is read
};

class XlsReader final : public WorkbookReader {
public:
    XlsReader(QByteArray stream, const QString &password);

    int sheetCount() const override { return int(m_sheets.size()); }
    QString sheetName(int sheet) const override
    {
        if (sheet < 1 || sheet > sheetCount())
            throw sheeterrors::noSuchSheet(sheet, sheetCount());
        return m_sheets[size_t(sheet - 1)].name;
    }
    void selectSheet(int sheet, const SheetScope &scope) override;
    int activeSheet() const override { return m_active; }
    CellValue cell(int row, int column) const override;
    int lastRow() const override { return m_active ? current().cells.lastRow() : 0; }
    int lastColumn() const override { return m_active ? current().cells.lastColumn() : -1; }

private:
    struct RecordView {
        uint16_t type;
        qsizetype offset; // of the data
        uint16_t length;
    };
    bool recordAt(qsizetype pos, RecordView &record) const;
    Pieces continued(const RecordView &record, qsizetype &next) const;
    void decryptIfProtected(const QString &password);
    void readGlobals();
    void readSst(Pieces &pieces, uint32_t declared);
    void loadSheet(Sheet &sheet) const;
    // The active sheet, read when it is first used: a task that selects its
    // sheet with a scope reads it once, within the scope.
    const Sheet &current() const
    {
        Sheet &sheet = m_sheets[size_t(m_active - 1)];
        if (!sheet.loaded)
            loadSheet(sheet);
        return sheet;
    }
    bool isDateXf(uint16_t xf) const { return xf < m_dateXf.size() && m_dateXf[xf]; }
    const uint8_t *data(qsizetype offset) const
    {
        return reinterpret_cast<const uint8_t *>(m_stream.constData()) + offset;
    }

    QByteArray m_stream;
    bool m_1904 = false;
    std::vector<bool> m_dateXf;
    QStringList m_sst;
    mutable std::vector<Sheet> m_sheets;
    int m_active = 0;
};

bool XlsReader::recordAt(qsizetype pos, RecordView &record) const
{
    if (pos < 0 || pos + 4 > m_stream.size())
        return false;
    record.type = qFromLittleEndian<uint16_t>(data(pos));
    record.length = qFromLittleEndian<uint16_t>(data(pos + 2));
    record.offset = pos + 4;
    if (record.offset + record.length > m_stream.size())
        fail(u"record beyond the end of the workbook stream"_s);
    return true;
}

Pieces XlsReader::continued(const RecordView &record, qsizetype &next) const
{
    Pieces pieces;
    pieces.add(data(record.offset), record.length);
    next = record.offset + record.length;
    RecordView more;
    while (recordAt(next, more) && more.type == kContinue) {
        pieces.add(data(more.offset), more.length);
        next = more.offset + more.length;
    }
    return pieces;
}

XlsReader::XlsReader(QByteArray stream, const QString &password) : m_stream(std::move(stream))
{
    RecordView bof;
    if (!recordAt(0, bof) || bof.type != kBof || bof.length < 4)
        fail(u"workbook stream does not start with BOF"_s);
    const uint16_t version = qFromLittleEndian<uint16_t>(data(bof.offset));
    const uint16_t kind = qFromLittleEndian<uint16_t>(data(bof.offset + 2));
    // Excel 95 and older keep BIFF5 or earlier even in a stream of this name.
    if (version != 0x0600)
        throw sheeterrors::notAWorkbook(QString());
    if (kind != 0x0005)
        fail(u"workbook stream does not start with the workbook globals"_s);
    decryptIfProtected(password);
    readGlobals();
    m_active = m_sheets.empty() ? 0 : 1;
}

void XlsReader::decryptIfProtected(const QString &password)
{
    // FILEPASS, when present, comes among the first records of the globals.
    qsizetype pos = 0;
    RecordView record;
    while (recordAt(pos, record) && record.type != kEof && record.type != kBoundSheet) {
        if (record.type == kFilePass) {
            XlsDecryptor decryptor(m_stream.mid(record.offset, record.length));
            bool opened = false;
            for (const QString &tried : passwordsToTry(password)) {
                if ((opened = decryptor.setPassword(tried)))
                    break;
            }
            if (!opened)
                throw sheeterrors::wrongPassword();
            decryptor.decryptStream(m_stream);
            return;
        }
        pos = record.offset + record.length;
    }
}

void XlsReader::readGlobals()
{
    QHash<int, QString> formats;
    std::vector<uint16_t> xfFormats;
    qsizetype pos = 0;
    RecordView record;
    bool ended = false;
    while (!ended && recordAt(pos, record)) {
        const uint8_t *d = data(record.offset);
        qsizetype next = record.offset + record.length;
        switch (record.type) {
        case kDateMode:
            if (record.length >= 2)
                m_1904 = qFromLittleEndian<uint16_t>(d) == 1;
            break;
        case kFormat:
            if (record.length >= 2) {
                Pieces pieces = continued(record, next);
                uint16_t id = 0;
                QString code;
                if (pieces.u16(id) && pieces.string(code))
                    formats.insert(id, code);
            }
            break;
        case kXf:
            if (record.length >= 4)
                xfFormats.push_back(qFromLittleEndian<uint16_t>(d + 2));
            break;
        case kBoundSheet: {
            if (record.length < 8)
                fail(u"BOUNDSHEET record"_s);
            Pieces pieces;
            pieces.add(d + 6, record.length - 6);
            Sheet sheet;
            sheet.offset = qFromLittleEndian<uint32_t>(d);
            if (!pieces.string(sheet.name, true))
                fail(u"sheet name"_s);
            // Worksheets only: chart sheets and macro sheets hold no payroll.
            if (d[5] == 0)
                m_sheets.push_back(std::move(sheet));
            break;
        }
        case kSst: {
            if (record.length < 8)
                fail(u"SST record"_s);
            Pieces pieces = continued(record, next);
            uint32_t total = 0, unique = 0;
            pieces.u32(total);
            pieces.u32(unique);
            readSst(pieces, unique);
            break;
        }
        case kEof:
            ended = true;
            break;
        default:
            break;
        }
        pos = next;
    }
    m_dateXf.reserve(xfFormats.size());
    for (uint16_t id : xfFormats) {
        const auto found = formats.constFind(id);
        m_dateXf.push_back(
            isXlsDateFormat(id, found == formats.constEnd() ? QString() : *found, found != formats.constEnd()));
    }
}

void XlsReader::readSst(Pieces &pieces, uint32_t declared)
{
    // Never reserve more than the record data could hold (three bytes a string at least).
    m_sst.reserve(qsizetype(std::min<uint64_t>(declared, uint64_t(pieces.remaining() / 3))));
    QString text;
    for (uint32_t i = 0; i < declared && !pieces.atEnd(); ++i) {
        if (!pieces.string(text))
            fail(u"shared string table"_s);
        m_sst.append(text);
    }
}

void XlsReader::selectSheet(int sheet, const SheetScope &scope)
{
    if (sheet < 1 || sheet > sheetCount())
        throw sheeterrors::noSuchSheet(sheet, sheetCount());
    Sheet &target = m_sheets[size_t(sheet - 1)];
    if (!target.loaded || target.scope != scope) {
        target = Sheet{target.name, target.offset, false, scope, {}};
        loadSheet(target);
    }
    m_active = sheet;
}

void XlsReader::loadSheet(Sheet &sheet) const
{
    RecordView record;
    if (!recordAt(sheet.offset, record) || record.type != kBof)
        fail(u"sheet "_s + quotedValue(sheet.name) + u" does not start with BOF"_s);

    // Cells outside the scope are passed over by their record's address.
    const SheetScope &scope = sheet.scope;
    auto wanted = [&scope](uint16_t row, uint16_t column) { return scope.has(row + 1, column); };
    XlsxCellStore &store = sheet.cells;
    auto place = [&](uint16_t row, uint16_t column, XlsxCellStore::Kind kind, uint32_t index) {
        store.add(uint32_t(row) + 1, column, kind, index);
    };
    auto number = [&](uint16_t row, uint16_t column, uint16_t xf, double value) {
        if (!wanted(row, column))
            return;
        if (isDateXf(xf))
            store.add(uint32_t(row) + 1, column, XlsxCellStore::DateTime, m_1904 ? value + 1462 : value);
        else
            store.add(uint32_t(row) + 1, column, XlsxCellStore::Number, value);
    };
    // A string result of a formula comes in the STRING record that follows it:
    // the formula's cell, the last one stored, then takes its text.
    bool pendingString = false;

    int depth = 0;
    qsizetype pos = sheet.offset;
    progress::stage(u"خواندن فايل اکسل"_s);
    unsigned records = 0;
    while (recordAt(pos, record)) {
        if ((++records & 0xFFF) == 0)
            progress::poll();
        const uint8_t *d = data(record.offset);
        const uint16_t length = record.length;
        qsizetype next = record.offset + length;
        auto rowOf = [&] { return qFromLittleEndian<uint16_t>(d); };
        auto colOf = [&] { return qFromLittleEndian<uint16_t>(d + 2); };
        auto xfOf = [&] { return qFromLittleEndian<uint16_t>(d + 4); };
        if (record.type == kBof) {
            ++depth;
        } else if (record.type == kEof) {
            if (--depth == 0)
                break;
        } else if (depth == 1) {
            switch (record.type) {
            case kNumber:
                if (length < 14)
                    fail(u"NUMBER record"_s);
                {
                    double v;
                    std::memcpy(&v, d + 6, 8);
                    number(rowOf(), colOf(), xfOf(), qFromLittleEndian<double>(&v));
                }
                break;
            case kRk:
                if (length < 10)
                    fail(u"RK record"_s);
                number(rowOf(), colOf(), xfOf(), rkValue(qFromLittleEndian<uint32_t>(d + 6)));
                break;
            case kMulRk: {
                if (length < 6 || (length - 6) % 6)
                    fail(u"MULRK record"_s);
                const uint16_t first = colOf();
                for (int i = 0; i < (length - 6) / 6; ++i) {
                    const uint8_t *item = d + 4 + 6 * i;
                    number(rowOf(), uint16_t(first + i), qFromLittleEndian<uint16_t>(item),
                           rkValue(qFromLittleEndian<uint32_t>(item + 2)));
                }
                break;
            }
            case kLabelSst: {
                if (length < 10)
                    fail(u"LABELSST record"_s);
                if (!wanted(rowOf(), colOf()))
                    break;
                const uint32_t index = qFromLittleEndian<uint32_t>(d + 6);
                if (index >= uint32_t(m_sst.size()))
                    fail(u"LABELSST refers beyond the shared strings"_s);
                place(rowOf(), colOf(), XlsxCellStore::SharedText, index);
                break;
            }
            case kLabel:
            case kRString: {
                if (length < 8)
                    fail(u"LABEL record"_s);
                if (!wanted(rowOf(), colOf()))
                    break; // its CONTINUE records, if any, are passed over as records of their own
                Pieces pieces = continued(record, next);
                QString text;
                if (!pieces.skip(6) || !pieces.string(text))
                    fail(u"LABEL record"_s);
                place(rowOf(), colOf(), XlsxCellStore::OwnText, store.addString(text));
                break;
            }
            case kBoolErr: {
                if (length < 8)
                    fail(u"BOOLERR record"_s);
                if (!wanted(rowOf(), colOf()))
                    break;
                if (d[7])
                    place(rowOf(), colOf(), XlsxCellStore::Error, store.addString(errorText(d[6])));
                else
                    place(rowOf(), colOf(), XlsxCellStore::Boolean, d[6]);
                break;
            }
            case kFormula: {
                if (length < 20)
                    fail(u"FORMULA record"_s);
                pendingString = false;
                if (!wanted(rowOf(), colOf()))
                    break; // and the STRING record of its result with it
                if (d[12] == 0xFF && d[13] == 0xFF) {
                    switch (d[6]) {
                    case 0: // a string: in the STRING record that follows
                    case 3: // the empty string
                        place(rowOf(), colOf(), XlsxCellStore::OwnText, store.addString(QString()));
                        pendingString = d[6] == 0;
                        break;
                    case 1:
                        place(rowOf(), colOf(), XlsxCellStore::Boolean, d[8]);
                        break;
                    case 2:
                        place(rowOf(), colOf(), XlsxCellStore::Error, store.addString(errorText(d[8])));
                        break;
                    default:
                        fail(u"FORMULA result"_s);
                    }
                } else {
                    double v;
                    std::memcpy(&v, d + 6, 8);
                    number(rowOf(), colOf(), xfOf(), qFromLittleEndian<double>(&v));
                }
                break;
            }
            case kString: {
                Pieces pieces = continued(record, next);
                QString text;
                if (!pieces.string(text))
                    fail(u"STRING record"_s);
                if (pendingString)
                    store.setLastIndex(store.addString(text));
                pendingString = false;
                break;
            }
            default:
                break;
            }
        }
        pos = next;
    }
    if (depth != 0)
        fail(u"sheet "_s + quotedValue(sheet.name) + u" has no end"_s);

    // Cells normally come in order; a writer that does otherwise gets its
    // cells sorted, and of two cells at one place the later wins.
    store.finish();
    sheet.loaded = true;
}

CellValue XlsReader::cell(int row, int column) const
{
    if (!m_active)
        return CellValue::empty();
    return current().cells.value(row, column, m_sst.constData());
}

} // namespace

bool isXlsDateFormat(int formatId, const QString &code, bool hasCode)
{
    if (!hasCode) {
        return (formatId >= 14 && formatId <= 22) || (formatId >= 27 && formatId <= 36) ||
               (formatId >= 45 && formatId <= 47) || (formatId >= 50 && formatId <= 58);
    }
    // Only the first section decides; text in quotes, escaped characters,
    // fill and width characters and bracketed parts (colours, locales,
    // conditions) are not format letters, except elapsed time such as [h].
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u';')
            break;
        if (c == u'"') {
            const qsizetype end = code.indexOf(u'"', i + 1);
            if (end < 0)
                break;
            i = end;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
        } else if (c == u'[') {
            const qsizetype end = code.indexOf(u']', i + 1);
            if (end < 0)
                break;
            const QString inside = code.mid(i + 1, end - i - 1).toLower();
            if (!inside.isEmpty() && inside.count(inside[0]) == inside.size() &&
                (inside[0] == u'h' || inside[0] == u'm' || inside[0] == u's'))
                return true;
            i = end;
        } else {
            const char16_t l = c.toLower().unicode();
            if (l == u'd' || l == u'm' || l == u'y' || l == u'h' || l == u's')
                return true;
        }
    }
    return false;
}

std::unique_ptr<WorkbookReader> openXlsStream(QByteArray workbookStream, const QString &password)
{
    return std::make_unique<XlsReader>(std::move(workbookStream), password);
}
