#include "sheets/xlsxsheetwriter.h"

#include "data/apperror.h"
#include "data/messages.h"
#include "sheets/ooxmlencryptor.h"

#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString libraryError(int error)
{
    return QString::fromUtf8(lxw_strerror(lxw_error(error)));
}

} // namespace

XlsxSheetWriter::XlsxSheetWriter() : SheetWriter(Kind::Xlsx), m_dir(std::make_unique<QTemporaryDir>())
{
    if (!m_dir->isValid())
        throw AppError(u"پوشه موقت براي ساختن فايل اکسل ساخته نشد : "_s + quotedValue(m_dir->errorString()));
    m_packagePath = QFile::encodeName(m_dir->filePath(u"book.xlsx"_s));
    m_tmpDir = QFile::encodeName(m_dir->path());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = m_tmpDir.data();
    m_book = workbook_new_opt(m_packagePath.constData(), &options);
    if (!m_book)
        throw AppError(u"فايل اکسل ساخته نشد (حافظه کافي نيست)"_s);
}

XlsxSheetWriter::~XlsxSheetWriter()
{
    // A workbook given up before saving is only freed; libxlsxwriter's
    // temporary files go with the folder.
    if (m_book)
        lxw_workbook_free(m_book);
}

lxw_worksheet *XlsxSheetWriter::sheet()
{
    if (!m_sheet) {
        m_sheet = workbook_add_worksheet(m_book, m_sheetName.toUtf8().constData());
        if (!m_sheet)
            throw AppError(u"Sheet فايل اکسل ساخته نشد : "_s + quotedValue(m_sheetName));
    }
    return m_sheet;
}

void XlsxSheetWriter::check(int error, int row, int column) const
{
    if (error != LXW_NO_ERROR)
        throw AppError(u"خانه رديف %1 ستون %2 در فايل اکسل نوشته نشد : "_s.arg(row).arg(column + 1) +
                       quotedValue(libraryError(error)));
}

int XlsxSheetWriter::doAddFormat(const CellFormat &format)
{
    lxw_format *f = workbook_add_format(m_book);
    if (!f)
        throw AppError(u"قالب خانه فايل اکسل ساخته نشد"_s);
    format_set_font_name(f, format.fontName.toUtf8().constData());
    format_set_font_size(f, format.fontSize);
    if (!format.numberFormat.isEmpty())
        format_set_num_format(f, format.numberFormat.toUtf8().constData());
    m_formats.append(f);
    return int(m_formats.size() - 1);
}

void XlsxSheetWriter::doText(int row, int column, const QString &text, int format)
{
    lxw_worksheet *ws = sheet();
    lxw_format *f = m_formats[format];
    const int error = text.isEmpty() ? worksheet_write_blank(ws, lxw_row_t(row - 1), lxw_col_t(column), f)
                                     : worksheet_write_string(ws, lxw_row_t(row - 1), lxw_col_t(column),
                                                              text.toUtf8().constData(), f);
    check(error, row, column);
}

void XlsxSheetWriter::doNumber(int row, int column, double value, int format)
{
    check(worksheet_write_number(sheet(), lxw_row_t(row - 1), lxw_col_t(column), value, m_formats[format]), row,
          column);
}

void XlsxSheetWriter::doSave(const QString &path)
{
    lxw_worksheet *ws = sheet();
    if (m_freezeRow > 1 || m_freezeColumn > 0)
        worksheet_freeze_panes(ws, lxw_row_t(std::max(0, m_freezeRow - 1)), lxw_col_t(m_freezeColumn));
    if (m_rightToLeft)
        worksheet_right_to_left(ws);
    lxw_workbook *book = m_book;
    m_book = nullptr; // closing frees it, whatever the outcome
    const int error = workbook_close(book);
    if (error != LXW_NO_ERROR)
        throw AppError(u"فايل اکسل ساخته نشد : "_s + quotedValue(libraryError(error)));
    QFile package(QFile::decodeName(m_packagePath));
    if (!package.open(QIODevice::ReadOnly))
        throw AppError(u"فايل اکسل ساخته نشد : "_s + quotedValue(package.errorString()));
    const QByteArray bytes = package.readAll();
    package.close();
    package.remove();
    writeBytes(path, m_password.isEmpty() ? bytes : ooxmlencryptor::encrypt(bytes, m_password));
}
