/*
 * Checks everything a caller puts into a new workbook before the format's own do... methods see
 * it. Text and numbers both pass through checkCell, which keeps the last place written and the
 * started and saved flags. The calls therefore have an order: the sheet name before any cell, a
 * format before the cells that use it, cells in ascending order, and one save at the end.
 */
#include "sheets/sheetwriter.h"

#include "base/apperror.h"
#include "data/messages.h"
#include "data/writeall.h"
#include "sheets/sheeterrors.h"
#include "sheets/xlssheetwriter.h"
#include "sheets/xlsxsheetwriter.h"

#include <QFileInfo>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

SheetWriter::Kind SheetWriter::kindFor(const QString &path)
{
    // Only the part after the last dot counts: "pay.xlsx.XLS" gives Xls, and a name without an
    // extension gives Xlsx.
    return QFileInfo(path).suffix().compare(u"xls"_s, Qt::CaseInsensitive) == 0 ? Kind::Xls : Kind::Xlsx;
}

std::unique_ptr<SheetWriter> SheetWriter::create(Kind kind)
{
    if (kind == Kind::Xls)
        return std::make_unique<XlsSheetWriter>();
    return std::make_unique<XlsxSheetWriter>();
}

CellFormat SheetWriter::defaultFormat() const
{
    if (m_kind == Kind::Xlsx)
        return CellFormat{u"Calibri"_s, 11, {}};
    return CellFormat{};
}

int SheetWriter::maxRows() const
{
    return m_kind == Kind::Xls ? 65536 : 1048576;
}
int SheetWriter::maxColumns() const
{
    return m_kind == Kind::Xls ? 256 : 16384;
}

bool SheetWriter::isValidSheetName(const QString &name)
{
    static const QString forbidden = u"[]:*?/\\"_s;
    bool bad = name.isEmpty() || name.size() > 31 || name.startsWith(u'\'') || name.endsWith(u'\'');
    for (QChar c : name)
        bad = bad || forbidden.contains(c);
    return !bad;
}

void SheetWriter::setSheetName(const QString &name)
{
    if (!isValidSheetName(name))
        throw AppError(u"نام Sheet قابل استفاده نيست (حداکثر 31 حرف ، بدون []:*?/\\) : "_s + quotedValue(name));
    if (m_started)
        throw AppError(u"نام Sheet بايد پيش از نوشتن خانه ها داده شود"_s);
    m_sheetName = name;
}

int SheetWriter::addFormat(const CellFormat &format)
{
    const int index = doAddFormat(format);
    // Format numbers start at 0 for the default, so after index 1 comes back, checkCell accepts 0
    // and 1.
    m_formats = index + 1;
    return index;
}

void SheetWriter::checkCell(int row, int column, int format)
{
    // Rows count from 1 but columns from 0, hence the different comparisons; the messages add 1 to
    // the column for the reader.
    if (row < 1 || row > maxRows() || column < 0 || column >= maxColumns())
        throw AppError(
            u"خانه رديف %1 ستون %2 بيرون از محدوده اين نوع فايل اکسل است (حداکثر %3 رديف و %4 ستون)"_s.arg(row)
                .arg(column + 1)
                .arg(maxRows())
                .arg(maxColumns()));
    // After row 3 column 5, another (3, 5) or a (3, 4) is refused, while (3, 6) and (4, 0) pass.
    // The starting values 0 and -1 let any valid first cell through.
    if (row < m_lastRow || (row == m_lastRow && column <= m_lastColumn))
        throw AppError(
            u"خانه هاي فايل اکسل بايد به ترتيب رديف و ستون نوشته شوند (رديف %1 ستون %2)"_s.arg(row).arg(column + 1));
    if (format < 0 || format >= m_formats)
        throw AppError(u"قالب خانه تعريف نشده است : %1"_s.arg(format));
    if (m_saved)
        throw AppError(u"فايل اکسل پيش تر ذخيره شده است"_s);
    // The place is taken before the value itself is checked, so a cell refused for its text or
    // number cannot be retried there.
    m_lastRow = row;
    m_lastColumn = column;
    m_started = true;
}

void SheetWriter::setText(int row, int column, const QString &text, int format)
{
    checkCell(row, column, format);
    if (text.size() > kMaxText)
        throw AppError(u"متن خانه رديف %1 ستون %2 بيش از %3 حرف است"_s.arg(row).arg(column + 1).arg(kMaxText));
    doText(row, column, text, format);
}

void SheetWriter::setNumber(int row, int column, double value, int format)
{
    checkCell(row, column, format);
    // Refuses NaN and both infinities.
    if (!std::isfinite(value))
        throw AppError(u"مقدار خانه رديف %1 ستون %2 عدد نيست"_s.arg(row).arg(column + 1));
    doNumber(row, column, value, format);
}

void SheetWriter::freezePanes(int row, int column)
{
    // Out-of-range splits are pulled to the nearest valid cell, not refused: (0, -1) becomes (1,
    // 0).
    m_freezeRow = std::clamp(row, 1, maxRows());
    m_freezeColumn = std::clamp(column, 0, maxColumns() - 1);
}

void SheetWriter::markSaved()
{
    if (m_saved)
        throw AppError(u"فايل اکسل پيش تر ذخيره شده است"_s);
    m_saved = true;
}

void SheetWriter::save(const QString &path)
{
    // Marked before writing starts, so a save that fails cannot be repeated on the same writer.
    markSaved();
    doSave(path);
}

void SheetWriter::writeBytes(const QString &path, const QByteArray &bytes)
{
    // An empty reason means the write succeeded.
    if (const QString reason = writeWholeFile(path, bytes); !reason.isEmpty())
        throw sheeterrors::notWritten(path, reason);
}
