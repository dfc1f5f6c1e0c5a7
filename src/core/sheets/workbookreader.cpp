#include "sheets/workbookreader.h"

#include "sheets/compoundfile.h"
#include "sheets/sheeterrors.h"
#include "sheets/xlsxreader.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int maxRow = 1048576;            // the last row of an Excel sheet
constexpr qint64 maxWorkbookBytes = 1LL << 30; // far beyond any payroll workbook
} // namespace

bool parseA1(const QString &a1, int &row, int &column)
{
    const qsizetype n = a1.size();
    qsizetype i = 0;
    int letters = 0;
    int col = 0;
    while (i < n && a1[i] >= u'A' && a1[i] <= u'Z' && letters < 3) {
        col = col * 26 + (a1[i].unicode() - u'A' + 1);
        ++letters;
        ++i;
    }
    if (letters == 0 || letters > 2 || i == n || a1[i] == u'0')
        return false;
    long long r = 0;
    for (; i < n; ++i) {
        const char16_t c = a1[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        r = r * 10 + (c - u'0');
        if (r > maxRow)
            return false;
    }
    row = int(r);
    column = col - 1;
    return true;
}

CellValue WorkbookReader::cellAt(const QString &a1) const
{
    int row = 0, column = 0;
    if (!parseA1(a1, row, column))
        throw sheeterrors::badCellAddress(a1);
    return cell(row, column);
}

namespace {

// The whole file, which must be a regular one: a folder, a device such as
// /dev/zero, or a pipe that nothing writes to would fail, read forever or
// block the open.
QByteArray readWorkbookFile(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        throw sheeterrors::cannotOpen(path);
    if (!info.isFile())
        throw sheeterrors::notARegularFile(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw sheeterrors::cannotOpen(path);
    if (file.isSequential())
        throw sheeterrors::notARegularFile(path);
    if (file.size() > maxWorkbookBytes)
        throw sheeterrors::notAWorkbook(path);
    // Read at its size in one piece: readAll would grow a buffer to twice the file.
    QByteArray bytes(file.size(), Qt::Uninitialized);
    if (file.read(bytes.data(), bytes.size()) != bytes.size())
        throw sheeterrors::cannotOpen(path);
    return bytes;
}

} // namespace

std::unique_ptr<WorkbookReader> openWorkbook(const QString &path, const QString &password)
{
    const QByteArray bytes = readWorkbookFile(path);
    if (bytes.startsWith("PK"))
        return openXlsxPackage(bytes);
    if (isCompoundFile(bytes)) {
        CompoundWorkbook book = openCompoundWorkbook(bytes, password);
        if (book.xls)
            return std::move(book.xls);
        return openXlsxPackage(book.xlsxPackage);
    }
    throw sheeterrors::notAWorkbook(path);
}
