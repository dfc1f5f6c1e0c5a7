#include "sheets/xls_reader.h"

#include "data/messages.h"
#include "data/progress.h"
#include "sheets/biff_pieces.h"
#include "sheets/biff_records.h"
#include "sheets/crypto_primitives.h"
#include "sheets/crypto_xls.h"
#include "sheets/sheeterrors.h"
#include "sheets/xlsx_sheet.h"

#include <QHash>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

using namespace Qt::Literals::StringLiterals;

using namespace biff;

namespace {

[[noreturn]] void fail(const QString &detail)
{
    throw sheeterrors::damaged(detail);
}

// The cell address and format of a cell record.
uint16_t rowOf(const uint8_t *d)
{
    return qFromLittleEndian<uint16_t>(d);
}
uint16_t columnOf(const uint8_t *d)
{
    return qFromLittleEndian<uint16_t>(d + 2);
}
uint16_t xfOf(const uint8_t *d)
{
    return qFromLittleEndian<uint16_t>(d + 4);
}

double doubleAt(const uint8_t *d)
{
    double v;
    std::memcpy(&v, d, 8);
    return qFromLittleEndian<double>(&v);
}

struct Sheet {
    QString name;
    uint32_t offset = 0;
    bool loaded = false;
    SheetScope scope;    // of the cells loaded
    XlsxCellStore cells; // values as the records hold them; text only when a cell is read
};

class XlsReader final : public WorkbookReader {
public:
    XlsReader(QByteArray stream, const QString &password, QByteArray streamOwner);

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
    void releaseFile() override
    {
        if (m_active)
            current();
        m_stream = QByteArray();
        m_streamOwner = QByteArray();
        m_released = true;
    }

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
    void readBoundSheet(const RecordView &record);
    void readSst(const RecordView &record, qsizetype &next);
    void loadSheet(Sheet &sheet) const;

    // One worksheet's cell records, each read by its own handler into the
    // sheet; `next` is where the record after it starts (past its CONTINUE
    // records when the handler read them).
    struct SheetLoad;
    using CellHandler = void (XlsReader::*)(SheetLoad &load, const RecordView &record, qsizetype &next) const;
    static CellHandler cellHandler(uint16_t type);
    void readNumber(SheetLoad &load, const RecordView &record, qsizetype &next) const;
    void readRk(SheetLoad &load, const RecordView &record, qsizetype &next) const;
    void readMulRk(SheetLoad &load, const RecordView &record, qsizetype &next) const;
    void readLabelSst(SheetLoad &load, const RecordView &record, qsizetype &next) const;
    void readLabel(SheetLoad &load, const RecordView &record, qsizetype &next) const;
    void readBoolErr(SheetLoad &load, const RecordView &record, qsizetype &next) const;
    void readFormula(SheetLoad &load, const RecordView &record, qsizetype &next) const;
    void readString(SheetLoad &load, const RecordView &record, qsizetype &next) const;
    void addNumber(SheetLoad &load, uint16_t row, uint16_t column, uint16_t xf, double value) const;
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

    QByteArray m_stream;      // may be a view into m_streamOwner
    QByteArray m_streamOwner; // the file's bytes when m_stream views them
    bool m_released = false;  // the stream let go of: no further sheet is read
    bool m_1904 = false;
    std::vector<uint8_t> m_dateXf; // by XF number: its format is a date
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

XlsReader::XlsReader(QByteArray stream, const QString &password, QByteArray streamOwner)
    : m_stream(std::move(stream)), m_streamOwner(std::move(streamOwner))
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
            // Decrypting wrote into a copy of its own: the file's bytes are no longer read.
            m_streamOwner = QByteArray();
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
        case kBoundSheet:
            readBoundSheet(record);
            break;
        case kSst:
            readSst(record, next);
            break;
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

void XlsReader::readBoundSheet(const RecordView &record)
{
    if (record.length < 8)
        fail(u"BOUNDSHEET record"_s);
    const uint8_t *d = data(record.offset);
    Pieces pieces;
    pieces.add(d + 6, record.length - 6);
    Sheet sheet;
    sheet.offset = qFromLittleEndian<uint32_t>(d);
    if (!pieces.string(sheet.name, true))
        fail(u"sheet name"_s);
    // Worksheets only: chart sheets and macro sheets hold no payroll.
    if (d[5] == 0)
        m_sheets.push_back(std::move(sheet));
}

void XlsReader::readSst(const RecordView &record, qsizetype &next)
{
    if (record.length < 8)
        fail(u"SST record"_s);
    Pieces pieces = continued(record, next);
    uint32_t total = 0, declared = 0;
    pieces.u32(total);
    pieces.u32(declared);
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

// Where the records of one worksheet put their cells.
struct XlsReader::SheetLoad {
    Sheet &sheet;
    // A string result of a formula comes in the STRING record that follows it:
    // the formula's cell, the last one stored, then takes its text.
    bool pendingString = false;

    // Cells outside the scope are passed over by their record's address.
    bool wanted(uint16_t row, uint16_t column) const { return sheet.scope.has(row + 1, column); }
    void place(uint16_t row, uint16_t column, XlsxCellStore::Kind kind, uint32_t index)
    {
        sheet.cells.add(uint32_t(row) + 1, column, kind, index);
    }
};

XlsReader::CellHandler XlsReader::cellHandler(uint16_t type)
{
    // The records of a worksheet that hold cells; every other record is passed over.
    static constexpr std::pair<uint16_t, CellHandler> handlers[] = {
        {kNumber, &XlsReader::readNumber},     {kRk, &XlsReader::readRk},           {kMulRk, &XlsReader::readMulRk},
        {kLabelSst, &XlsReader::readLabelSst}, {kLabel, &XlsReader::readLabel},     {kRString, &XlsReader::readLabel},
        {kBoolErr, &XlsReader::readBoolErr},   {kFormula, &XlsReader::readFormula}, {kString, &XlsReader::readString},
    };
    for (const auto &[handled, handler] : handlers) {
        if (handled == type)
            return handler;
    }
    return nullptr;
}

void XlsReader::loadSheet(Sheet &sheet) const
{
    if (m_released)
        throw std::logic_error("workbook file released");
    RecordView record;
    if (!recordAt(sheet.offset, record) || record.type != kBof)
        fail(u"sheet "_s + quotedValue(sheet.name) + u" does not start with BOF"_s);

    SheetLoad load{sheet};
    int depth = 0;
    qsizetype pos = sheet.offset;
    progress::stage(u"خواندن فايل اکسل"_s);
    unsigned records = 0;
    while (recordAt(pos, record)) {
        if ((++records & 0xFFF) == 0)
            progress::poll();
        qsizetype next = record.offset + record.length;
        if (record.type == kBof) {
            ++depth;
        } else if (record.type == kEof) {
            if (--depth == 0)
                break;
        } else if (depth == 1) {
            // Records of an embedded substream (a chart's) are not the sheet's cells.
            if (const CellHandler handler = cellHandler(record.type))
                (this->*handler)(load, record, next);
        }
        pos = next;
    }
    if (depth != 0)
        fail(u"sheet "_s + quotedValue(sheet.name) + u" has no end"_s);

    // Cells normally come in order; a writer that does otherwise gets its
    // cells sorted, and of two cells at one place the later wins.
    sheet.cells.finish();
    sheet.loaded = true;
}

void XlsReader::addNumber(SheetLoad &load, uint16_t row, uint16_t column, uint16_t xf, double value) const
{
    if (!load.wanted(row, column))
        return;
    XlsxCellStore &store = load.sheet.cells;
    if (isDateXf(xf))
        store.add(uint32_t(row) + 1, column, XlsxCellStore::DateTime, m_1904 ? value + 1462 : value);
    else
        store.add(uint32_t(row) + 1, column, XlsxCellStore::Number, value);
}

void XlsReader::readNumber(SheetLoad &load, const RecordView &record, qsizetype &) const
{
    if (record.length < 14)
        fail(u"NUMBER record"_s);
    const uint8_t *d = data(record.offset);
    addNumber(load, rowOf(d), columnOf(d), xfOf(d), doubleAt(d + 6));
}

void XlsReader::readRk(SheetLoad &load, const RecordView &record, qsizetype &) const
{
    if (record.length < 10)
        fail(u"RK record"_s);
    const uint8_t *d = data(record.offset);
    addNumber(load, rowOf(d), columnOf(d), xfOf(d), rkValue(qFromLittleEndian<uint32_t>(d + 6)));
}

void XlsReader::readMulRk(SheetLoad &load, const RecordView &record, qsizetype &) const
{
    const uint16_t length = record.length;
    if (length < 6 || (length - 6) % 6)
        fail(u"MULRK record"_s);
    const uint8_t *d = data(record.offset);
    const uint16_t first = columnOf(d);
    for (int i = 0; i < (length - 6) / 6; ++i) {
        const uint8_t *item = d + 4 + 6 * i;
        addNumber(load, rowOf(d), uint16_t(first + i), qFromLittleEndian<uint16_t>(item),
                  rkValue(qFromLittleEndian<uint32_t>(item + 2)));
    }
}

void XlsReader::readLabelSst(SheetLoad &load, const RecordView &record, qsizetype &) const
{
    if (record.length < 10)
        fail(u"LABELSST record"_s);
    const uint8_t *d = data(record.offset);
    if (!load.wanted(rowOf(d), columnOf(d)))
        return;
    const uint32_t index = qFromLittleEndian<uint32_t>(d + 6);
    if (index >= uint32_t(m_sst.size()))
        fail(u"LABELSST refers beyond the shared strings"_s);
    load.place(rowOf(d), columnOf(d), XlsxCellStore::SharedText, index);
}

// LABEL and RSTRING: a cell with its own text.
void XlsReader::readLabel(SheetLoad &load, const RecordView &record, qsizetype &next) const
{
    if (record.length < 8)
        fail(u"LABEL record"_s);
    const uint8_t *d = data(record.offset);
    if (!load.wanted(rowOf(d), columnOf(d)))
        return; // its CONTINUE records, if any, are passed over as records of their own
    Pieces pieces = continued(record, next);
    QString text;
    if (!pieces.skip(6) || !pieces.string(text))
        fail(u"LABEL record"_s);
    load.place(rowOf(d), columnOf(d), XlsxCellStore::OwnText, load.sheet.cells.addString(text));
}

void XlsReader::readBoolErr(SheetLoad &load, const RecordView &record, qsizetype &) const
{
    if (record.length < 8)
        fail(u"BOOLERR record"_s);
    const uint8_t *d = data(record.offset);
    if (!load.wanted(rowOf(d), columnOf(d)))
        return;
    if (d[7])
        load.place(rowOf(d), columnOf(d), XlsxCellStore::Error, load.sheet.cells.addString(errorText(d[6])));
    else
        load.place(rowOf(d), columnOf(d), XlsxCellStore::Boolean, d[6]);
}

void XlsReader::readFormula(SheetLoad &load, const RecordView &record, qsizetype &) const
{
    if (record.length < 20)
        fail(u"FORMULA record"_s);
    load.pendingString = false;
    const uint8_t *d = data(record.offset);
    const uint16_t row = rowOf(d), column = columnOf(d);
    if (!load.wanted(row, column))
        return; // and the STRING record of its result with it
    if (d[12] != 0xFF || d[13] != 0xFF) {
        addNumber(load, row, column, xfOf(d), doubleAt(d + 6));
        return;
    }
    // A result that is not a number: its kind in the first byte.
    XlsxCellStore &store = load.sheet.cells;
    switch (d[6]) {
    case 0: // a string: in the STRING record that follows
    case 3: // the empty string
        load.place(row, column, XlsxCellStore::OwnText, store.addString(QString()));
        load.pendingString = d[6] == 0;
        break;
    case 1:
        load.place(row, column, XlsxCellStore::Boolean, d[8]);
        break;
    case 2:
        load.place(row, column, XlsxCellStore::Error, store.addString(errorText(d[8])));
        break;
    default:
        fail(u"FORMULA result"_s);
    }
}

void XlsReader::readString(SheetLoad &load, const RecordView &record, qsizetype &next) const
{
    Pieces pieces = continued(record, next);
    QString text;
    if (!pieces.string(text))
        fail(u"STRING record"_s);
    if (load.pendingString)
        load.sheet.cells.setLastIndex(load.sheet.cells.addString(text));
    load.pendingString = false;
}

CellValue XlsReader::cell(int row, int column) const
{
    if (!m_active)
        return CellValue::empty();
    return current().cells.value(row, column, m_sst.constData());
}

} // namespace

std::unique_ptr<WorkbookReader> openXlsStream(QByteArray workbookStream, const QString &password,
                                              QByteArray streamOwner)
{
    return std::make_unique<XlsReader>(std::move(workbookStream), password, std::move(streamOwner));
}
