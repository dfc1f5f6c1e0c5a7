#include "sheets/xlssheetwriter.h"

#include "base/apperror.h"
#include "data/messages.h"
#include "sheets/cfbwriter.h"
#include "sheets/crypto_primitives.h"
#include "sheets/crypto_xls.h"

#include <QtEndian>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qsizetype kMaxRecordData = 8224;
constexpr int kStyleXfs = 15;    // XF 0-14: the style records Excel expects
constexpr int kFirstCellXf = 15; // XF 15: the default cell format

// Little-endian record building.
struct Bytes {
    QByteArray b;
    void u8(int v) { b.append(char(v & 0xFF)); }
    void u16(int v)
    {
        u8(v);
        u8(v >> 8);
    }
    void u32(quint32 v)
    {
        u16(int(v & 0xFFFF));
        u16(int(v >> 16));
    }
};

void record(QByteArray &out, int type, const QByteArray &data)
{
    Bytes h;
    h.u16(type);
    h.u16(int(data.size()));
    out += h.b;
    out += data;
}

bool fitsOneByte(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}

// The characters of a string: one byte each when they all fit, else UTF-16.
void appendChars(QByteArray &out, QStringView text, bool wide)
{
    for (QChar c : text) {
        out.append(char(c.unicode() & 0xFF));
        if (wide)
            out.append(char(c.unicode() >> 8));
    }
}

// An XLUnicodeString (16-bit count) or ShortXLUnicodeString (8-bit count).
QByteArray unicodeString(const QString &text, bool shortCount)
{
    Bytes b;
    if (shortCount)
        b.u8(int(text.size()));
    else
        b.u16(int(text.size()));
    const bool wide = !fitsOneByte(text);
    b.u8(wide ? 1 : 0);
    appendChars(b.b, text, wide);
    return b.b;
}

QByteArray bof(int kind)
{
    Bytes b;
    b.u16(0x0600);
    b.u16(kind);
    b.u16(0x0DBB);
    b.u16(0x07CC);
    b.u32(0);
    b.u32(0x06);
    return b.b;
}

QByteArray font(const CellFormat &f)
{
    Bytes b;
    b.u16(int(std::lround(f.fontSize * 20)));
    b.u16(0);      // not bold, italic, struck out
    b.u16(0x7FFF); // the window text colour
    b.u16(400);    // normal weight
    b.u16(0);
    b.u8(0); // not underlined
    b.u8(0);
    b.u8(1); // default character set
    b.u8(0);
    return b.b + unicodeString(f.fontName, true);
}

QByteArray xf(int fontIndex, int formatIndex, bool style)
{
    Bytes b;
    b.u16(fontIndex);
    b.u16(formatIndex);
    b.u16(style ? 0xFFF5 : 0x0001); // locked; a style XF has no parent
    b.u8(0x20);                     // general, bottom aligned
    b.u8(0);
    b.u8(0);
    b.u8(style ? 0 : 0x0C); // a cell XF sets its own font and number format
    b.u32(0);
    b.u32(0);
    b.u16(0x20C0); // automatic pattern colours
    return b.b;
}

// Excel's built-in number formats that the program uses; others get records of their own.
int builtInFormat(const QString &code)
{
    if (code.isEmpty() || code == u"General")
        return 0;
    if (code == u"0")
        return 1;
    if (code == u"0.00")
        return 2;
    if (code == u"#,##0")
        return 3;
    if (code == u"#,##0.00")
        return 4;
    return -1;
}

// The shared string table with its CONTINUE records: a string's header never
// splits, and a continued string starts its part with its width flag again.
// EXTSST points at every eighth (or more) string.
QByteArray sharedStrings(const QStringList &strings, quint32 total, qsizetype streamAt)
{
    QByteArray out;
    QByteArray data;
    int type = 0x00FC;
    Bytes head;
    head.u32(total);
    head.u32(quint32(strings.size()));
    data = head.b;
    const int perBucket = std::max<int>(8, int((strings.size() + 127) / 128));
    Bytes ext;
    ext.u16(perBucket);
    auto flush = [&] {
        record(out, type, data);
        data.clear();
        type = 0x003C;
    };
    for (qsizetype i = 0; i < strings.size(); ++i) {
        const QString &s = strings[i];
        const bool wide = !fitsOneByte(s);
        const int charSize = wide ? 2 : 1;
        if (data.size() + 3 + (s.isEmpty() ? 0 : charSize) > kMaxRecordData)
            flush();
        if (i % perBucket == 0) {
            ext.u32(quint32(streamAt + out.size() + 4 + data.size()));
            ext.u16(int(4 + data.size()));
            ext.u16(0);
        }
        Bytes h;
        h.u16(int(s.size()));
        h.u8(wide ? 1 : 0);
        data += h.b;
        qsizetype done = 0;
        while (done < s.size()) {
            const qsizetype room = (kMaxRecordData - data.size()) / charSize;
            if (room <= 0) {
                flush();
                data.append(char(wide ? 1 : 0));
                continue;
            }
            const qsizetype n = std::min(room, s.size() - done);
            appendChars(data, QStringView(s).mid(done, n), wide);
            done += n;
        }
    }
    flush();
    record(out, 0x00FF, ext.b);
    return out;
}

} // namespace

XlsSheetWriter::XlsSheetWriter() : SheetWriter(Kind::Xls) {}

int XlsSheetWriter::doAddFormat(const CellFormat &format)
{
    m_formats.append(format);
    return int(m_formats.size() - 1);
}

void XlsSheetWriter::noteCell(int row, int column)
{
    if (m_firstRow < 0)
        m_firstRow = row - 1;
    m_lastRow = row - 1;
    m_firstColumn = std::min(m_firstColumn, column);
    m_lastColumn = std::max(m_lastColumn, column);
}

// A cell record straight into the sheet's bytes: type, size, row, column, XF, then the value.
void XlsSheetWriter::cellRecord(int type, int row, int column, int format, const void *value, int size)
{
    char head[10];
    qToLittleEndian<quint16>(quint16(type), head);
    qToLittleEndian<quint16>(quint16(6 + size), head + 2);
    qToLittleEndian<quint16>(quint16(row - 1), head + 4);
    qToLittleEndian<quint16>(quint16(column), head + 6);
    qToLittleEndian<quint16>(quint16(kFirstCellXf + format), head + 8);
    m_cells.append(head, 10);
    m_cells.append(static_cast<const char *>(value), size);
}

void XlsSheetWriter::doText(int row, int column, const QString &text, int format)
{
    noteCell(row, column);
    if (text.isEmpty()) {
        cellRecord(0x0201, row, column, format, nullptr, 0); // BLANK: the cell keeps its format
        return;
    }
    auto found = m_sstIndex.constFind(text);
    quint32 index;
    if (found == m_sstIndex.constEnd()) {
        index = quint32(m_strings.size());
        m_sstIndex.insert(text, index);
        m_strings.append(text);
    } else {
        index = *found;
    }
    ++m_sstTotal;
    char value[4];
    qToLittleEndian<quint32>(index, value);
    cellRecord(0x00FD, row, column, format, value, 4);
}

void XlsSheetWriter::doNumber(int row, int column, double value, int format)
{
    noteCell(row, column);
    // A whole number of 30 bits fits an RK value; anything else, a larger
    // amount included, is kept whole as a double.
    if (value == std::floor(value) && std::fabs(value) < double(1 << 29)) {
        char rk[4];
        qToLittleEndian<quint32>(quint32(qint32(value)) << 2 | 0x02, rk);
        cellRecord(0x027E, row, column, format, rk, 4);
        return;
    }
    char raw[8];
    qToLittleEndian<double>(value, raw);
    cellRecord(0x0203, row, column, format, raw, 8);
}

QByteArray XlsSheetWriter::globals(quint32 &sheetOffsetAt, qsizetype streamStart) const
{
    QByteArray out;
    record(out, 0x0809, bof(0x0005));
    Bytes codepage;
    codepage.u16(1200); // texts are UTF-16
    record(out, 0x0042, codepage.b);
    Bytes window;
    for (int v : {0, 0, 0x4000, 0x2000, 0x0038, 0, 0, 1, 0x0258})
        window.u16(v);
    record(out, 0x003D, window.b);
    Bytes dateMode;
    dateMode.u16(0);
    record(out, 0x0022, dateMode.b);
    // Fonts 0-3 are the default font; index 4 does not exist, so ours count from 5.
    QList<CellFormat> fonts;
    QList<int> fontOf;
    for (const CellFormat &f : m_formats) {
        CellFormat key{f.fontName, f.fontSize, {}};
        qsizetype at = fonts.indexOf(key);
        if (at < 0) {
            fonts.append(key);
            at = fonts.size() - 1;
        }
        fontOf.append(at == 0 ? 0 : int(at) + 4);
    }
    for (int i = 0; i < 4; ++i)
        record(out, 0x0031, font(fonts[0]));
    for (qsizetype i = 1; i < fonts.size(); ++i)
        record(out, 0x0031, font(fonts[i]));
    QStringList custom;
    QList<int> formatOf;
    for (const CellFormat &f : m_formats) {
        int id = builtInFormat(f.numberFormat);
        if (id < 0) {
            qsizetype at = custom.indexOf(f.numberFormat);
            if (at < 0) {
                custom.append(f.numberFormat);
                at = custom.size() - 1;
            }
            id = 164 + int(at);
        }
        formatOf.append(id);
    }
    for (qsizetype i = 0; i < custom.size(); ++i) {
        Bytes b;
        b.u16(164 + int(i));
        record(out, 0x041E, b.b + unicodeString(custom[i], false));
    }
    for (int i = 0; i < kStyleXfs; ++i)
        record(out, 0x00E0, xf(0, 0, true));
    for (qsizetype i = 0; i < m_formats.size(); ++i)
        record(out, 0x00E0, xf(fontOf[i], formatOf[i], false));
    Bytes style;
    style.u16(0x8000); // the built-in style Normal on XF 0
    style.u8(0);
    style.u8(0xFF);
    record(out, 0x0293, style.b);
    Bytes sheet;
    sheet.u32(0); // the sheet's offset, set once known
    sheet.u8(0);  // visible
    sheet.u8(0);  // worksheet
    sheetOffsetAt = quint32(out.size() + 4);
    record(out, 0x0085, sheet.b + unicodeString(m_sheetName, true));
    out += sharedStrings(m_strings, m_sstTotal, streamStart + out.size());
    record(out, 0x000A, {});
    return out;
}

QByteArray XlsSheetWriter::sheet() const
{
    QByteArray out;
    record(out, 0x0809, bof(0x0010));
    Bytes dims;
    const bool any = m_lastColumn >= 0;
    dims.u32(any ? quint32(m_firstRow) : 0);
    dims.u32(any ? quint32(m_lastRow + 1) : 0);
    dims.u16(any ? m_firstColumn : 0);
    dims.u16(any ? m_lastColumn + 1 : 0);
    dims.u16(0);
    record(out, 0x0200, dims.b);
    out += m_cells;
    const int frozenRows = std::max(0, m_freezeRow - 1), frozenColumns = m_freezeColumn;
    const bool frozen = frozenRows > 0 || frozenColumns > 0;
    int flags = 0x06B6; // grid, headings, zeros, default colours, outline symbols, selected, paged
    if (frozen)
        flags |= 0x0008 | 0x0100;
    if (m_rightToLeft)
        flags |= 0x0040;
    Bytes window;
    window.u16(flags);
    window.u16(0);
    window.u16(0);
    window.u32(0x40); // default header colour
    window.u16(0);
    window.u16(0);
    window.u32(0);
    record(out, 0x023E, window.b);
    if (frozen) {
        Bytes pane;
        pane.u16(frozenColumns);
        pane.u16(frozenRows);
        pane.u16(frozenRows);
        pane.u16(frozenColumns);
        // The active pane: bottom right, top right or bottom left.
        pane.u16(frozenRows && frozenColumns ? 0 : frozenColumns ? 1 : 2);
        record(out, 0x0041, pane.b);
    }
    record(out, 0x000A, {});
    return out;
}

QByteArray XlsSheetWriter::workbookStream() const
{
    quint32 offsetAt = 0;
    // With a password the FILEPASS record follows the first BOF; its size is fixed.
    QByteArray stream = globals(offsetAt, 0);
    qToLittleEndian<quint32>(quint32(stream.size()), stream.data() + offsetAt);
    return stream + sheet();
}

// RC4 through CryptoAPI: FILEPASS after the first BOF, then every record's
// data encrypted by its position in the stream (the reader's own routine runs
// the cipher, which is its own inverse).
QByteArray XlsSheetWriter::encrypted() const
{
    const QByteArray salt = crypto::randomBytes(16);
    const QByteArray verifier = crypto::randomBytes(16);
    const QByteArray key =
        XlsDecryptor::cryptoApiBlockKey(XlsDecryptor::cryptoApiPasswordHash(salt, m_password), 0, 128);
    QByteArray sealed = verifier + crypto::digest(crypto::Hash::Sha1, verifier);
    crypto::Rc4(key).apply(reinterpret_cast<uint8_t *>(sealed.data()), sealed.size());

    Bytes header; // the encryption header: RC4, SHA-1, 128 bits, the provider's name
    header.u32(0x04);
    header.u32(0);
    header.u32(0x6801);
    header.u32(0x8004);
    header.u32(128);
    header.u32(0x01);
    header.u32(0);
    header.u32(0);
    appendChars(header.b, u"Microsoft Enhanced Cryptographic Provider v1.0", true);
    header.u16(0);
    Bytes pass;
    pass.u16(1);
    pass.u16(4);
    pass.u16(2);
    pass.u32(0x04);
    pass.u32(quint32(header.b.size()));
    pass.b += header.b;
    pass.u32(16);
    pass.b += salt;
    pass.b += sealed.left(16);
    pass.u32(20);
    pass.b += sealed.mid(16);
    QByteArray filePass;
    record(filePass, 0x002F, pass.b);

    // Rebuild with FILEPASS in place, so every offset counts it.
    const qsizetype bofSize = 4 + 16;
    quint32 offsetAt = 0;
    QByteArray globalsPart = globals(offsetAt, filePass.size());
    globalsPart.insert(bofSize, filePass);
    offsetAt += quint32(filePass.size());
    qToLittleEndian<quint32>(quint32(globalsPart.size()), globalsPart.data() + offsetAt);
    QByteArray stream = globalsPart + sheet();
    XlsDecryptor cipher(pass.b);
    if (!cipher.setPassword(m_password))
        throw AppError(u"رمز فايل اکسل ساخته نشد"_s);
    cipher.decryptStream(stream);
    return stream;
}

void XlsSheetWriter::doSave(const QString &path)
{
    CfbWriter file;
    file.addStream(u"Workbook"_s, m_password.isEmpty() ? workbookStream() : encrypted());
    writeBytes(path, file.bytes());
}
