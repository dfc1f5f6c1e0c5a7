/*
 * Exports a dataset to a one-sheet workbook that is saved under a staging path and then committed
 * to its destination. ExportDataSet2XLSX settles the final path first, because both the overwrite
 * question and the kind of writer depend on it. buildSheet then writes the heading rows and has
 * writeRecord fill one row per record, with Formats supplying the cell formats. A cancelled
 * dialog, a refused overwrite or a failed replacement returns an empty path, while a failed save
 * throws.
 */
#include "sheets/datasetexport.h"

#include "base/apperror.h"
#include "data/dataset.h"
#include "data/messages.h"
#include "data/stagedoutput.h"
#include "persian/stom.h"
#include "sheets/sheetwriter.h"

#include <QDir>
#include <QFileInfo>
#include <charconv>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace datasetexport {

int decimalsFor(double value)
{
    const double fraction = value - std::trunc(value);
    // The tolerance lets a value that misses a whole number by a rounding error count as whole:
    // 12.0000004 gets no decimals.
    if (std::fabs(fraction) <= 0.000001)
        return 0;
    // The fraction's text in the general notation with 15 significant digits
    // (0.5 gives 0.5, 12.1's fraction a long text), as printf's "%.15g" writes
    // it; the decimal separator is one character in every locale, so its
    // length is the same in all.
    char text[32];
    const int length =
        int(std::to_chars(text, text + sizeof text, fraction, std::chars_format::general, 15).ptr - text);
    // Takes off the two characters of "0.": 0.5 gives 1, 0.25 gives 2 and 0.125 gives 3. Longer
    // texts, such as the fraction of 12.1, stop at 3.
    return length > 5 ? 3 : length - 2;
}

QString numberFormat(double value)
{
    const int decimals = decimalsFor(value);
    return decimals == 0 ? u"#,##0"_s : u"#,##0."_s + QString(decimals, u'0');
}

QString withWorkbookExtension(const QString &path)
{
    // Only the file name is searched, so a dot in a folder's name does not count as an extension.
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString extension = dot < 0 ? QString() : name.mid(dot);
    // Four characters are compared, so ".XLSM" passes as it is, while "report.v2" becomes
    // "report.v2.xlsx".
    if (extension.left(4).compare(u".xls"_s, Qt::CaseInsensitive) != 0)
        return path + u".xlsx"_s;
    return path;
}

} // namespace datasetexport

namespace {

// The cell formats of the sheet, Tahoma 10, one per number format.
class Formats {
public:
    // Keeps a reference to the writer, which has to outlive this object. The base format is copied
    // for each number format, so all share one font.
    explicit Formats(SheetWriter &book) : m_book(book)
    {
        m_base = book.defaultFormat();
        m_base.fontName = u"Tahoma"_s;
        m_base.fontSize = 10;
        m_text = book.addFormat(m_base);
    }
    int text() const { return m_text; }
    // "#,##0" and its forms with one to three decimals, each made when first used.
    int number(int decimals)
    {
        // The argument has to be 0 to 3, the slots of the cache. A slot of -1 has no format yet;
        // taking it by reference lets the assignment below fill it, so the workbook gets one
        // format per count of decimals, not one per cell.
        int &format = m_numbers[decimals];
        if (format < 0) {
            CellFormat f = m_base;
            f.numberFormat = decimals == 0 ? u"#,##0"_s : u"#,##0."_s + QString(decimals, u'0');
            format = m_book.addFormat(f);
        }
        return format;
    }

private:
    SheetWriter &m_book;
    CellFormat m_base;
    int m_text = 0;
    int m_numbers[4] = {-1, -1, -1, -1};
};

// The value of a name=value list, the name compared without case.
QString valueOf(const QStringList &pairs, const QString &name)
{
    for (const QString &p : pairs) {
        const qsizetype eq = p.indexOf(u'=');
        // Skips items with no "=" or with nothing before it. The value starts after the first "=",
        // so "A=b=c" gives "b=c", and the first matching item wins.
        if (eq > 0 && p.left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return p.mid(eq + 1);
    }
    return {};
}

void writeRecord(SheetWriter &book, Formats &formats, DataSet &data, const QList<DataField> &fields,
                 const QList<bool> &decode, int row)
{
    // The column number also indexes fields and decode, so the three have to keep the same order.
    for (int c = 0; c < fields.size(); ++c) {
        const QVariant v = data.value(c);
        switch (fields[c].type) {
        case DataField::Type::Text:
            book.setText(row, c, decode[c] ? TStoM::dostowin(v.toString()) : v.toString(), formats.text());
            break;
        case DataField::Type::Integer:
            // A null leaves the cell empty, so it cannot be mistaken for a zero.
            if (!v.isNull())
                book.setNumber(row, c, double(v.toLongLong()), formats.number(0));
            break;
        case DataField::Type::Float:
            if (!v.isNull())
                book.setNumber(row, c, v.toDouble(), formats.number(datasetexport::decimalsFor(v.toDouble())));
            break;
        case DataField::Type::Other:
            break; // dates, currency and the rest stay empty
        }
    }
}

void buildSheet(SheetWriter &book, DataSet &data, const QString &sheet_name, const std::optional<QStringList> &hdrs,
                const QStringList &ConvertList)
{
    book.setSheetName(sheet_name);
    Formats formats(book);
    const QList<DataField> fields = data.fields();
    QList<bool> decode;
    for (int c = 0; c < fields.size(); ++c) {
        book.setText(1, c, fields[c].name, formats.text());
        // Decided once per field here, which spares a search through the list for every cell.
        decode.append(ConvertList.contains(fields[c].name, Qt::CaseInsensitive));
    }
    // Row 1 holds the field names. Records start at row 2, or at row 3 when the titles take row 2.
    int row = 2;
    if (hdrs) {
        // A field without a title in the list gets an empty text.
        for (int c = 0; c < fields.size(); ++c)
            book.setText(2, c, valueOf(*hdrs, fields[c].name), formats.text());
        row = 3;
    }
    book.freezePanes(2, 0);
    // When first() returns false no record is written, and the sheet keeps its headings alone.
    for (bool more = data.first(); more; more = data.next())
        writeRecord(book, formats, data, fields, decode, row++);
    book.setRightToLeft(true);
}

} // namespace

QString ExportDataSet2XLSX(DataSet &DataSet, const QString &file_name, const QString &sheet_name,
                           const std::optional<QStringList> &hdrs, const QStringList &ConvertList,
                           const QString &DestinitionFolder, const QString &password,
                           const std::function<void(const QString &)> &placed)
{
    QString path;
    if (!DestinitionFolder.isEmpty()) {
        path = QDir(DestinitionFolder).filePath(file_name);
    } else {
        path = dialogProvider()->saveFileName(u"Excel Files|*.xlsx"_s, file_name);
        if (path.isEmpty())
            return {};
    }
    // The extension is added before the existence check, so the question is asked about the name
    // that will really be written.
    path = QFileInfo(datasetexport::withWorkbookExtension(path)).absoluteFilePath();
    const QFileInfo info(path);
    StagedOutput output(info.absolutePath());
    // Asked before the workbook is built, so a refusal costs no work.
    if (!output.existing(info.fileName()).isEmpty() &&
        !PlainConfirm(u"فایل در فولدر انتخاب شده وجود دارد، آیا رونویسی شود؟"_s))
        return {};
    auto book = SheetWriter::create(SheetWriter::kindFor(path));
    buildSheet(*book, DataSet, sheet_name, hdrs, ConvertList);
    book->setPassword(password);
    try {
        // The chosen file is not touched by this write; a failure here leaves any earlier copy as
        // it was.
        book->save(output.stagingPath(info.fileName()));
    } catch (const AppError &e) {
        // The staging folder is the program's business: the office knows the file it chose.
        throw AppError(output.officeNames(e.message()));
    }
    try {
        output.commit();
    } catch (const ReplaceError &) {
        ShowPlainMessage(u"فایل حذف نمی شود، ممکن است فایل باز باشد یا دسترسی وجود ندارد"_s);
        return {};
    }
    if (placed)
        placed(path);
    // The offer is made only when the user picked the path in the dialog; a caller that names a
    // folder gets no question here.
    if (DestinitionFolder.isEmpty() && PlainConfirm(u"ارسال به اکسل انجام شد ، آیا فایل نمایش داده شود؟"_s))
        dialogProvider()->openDocument(path);
    return path;
}
