/*
 * Supplies the small steps that a reader of a payroll workbook strings together: check the
 * mapping's columns, open the sheet, have its name confirmed, find the last data row and turn cell
 * texts into numbers. The functions keep no state between calls. Those that talk to the user build
 * their text here and show it through the shared message dialogs.
 */
#include "workbook/readingsteps.h"

#include "data/messages.h"
#include "data/tdm.h"

#include <charconv>

using namespace Qt::Literals::StringLiterals;

namespace readingsteps {

// Holds for 0 to 701, where two letters are enough. For 28 the first letter is (28 - 26) / 26 = 0,
// "A", and the second 28 % 26 = 2, "C", which gives "AC".
QString column_letters(int index)
{
    if (index < 26)
        return QString(QChar(u'A' + index));
    return QString(QChar(u'A' + (index - 26) / 26)) + QChar(u'A' + index % 26);
}

// Lower-case letters, digits and spaces all fail. The length is not limited here.
bool column_letters_ok(const QString &letters)
{
    bool ok = !letters.isEmpty();
    for (QChar c : letters)
        ok = ok && c >= u'A' && c <= u'Z';
    return ok;
}

// Disabled rows are skipped, so they may hold an empty or malformed column. The result is a copy
// and does not depend on the list afterwards.
std::optional<MappingRow> first_bad_column(const QList<MappingRow> &rows)
{
    for (const MappingRow &row : rows) {
        if (row.enabled && !column_letters_ok(row.excel_col))
            return row;
    }
    return std::nullopt;
}

QString column_letter_message(int lineNo, const QString &siteCode)
{
    QString text = u"نام ستون وارد شده صحيح نمي باشد بايد حرف انگليسي باشد\r\nرديف : "_s + QString::number(lineNo);
    if (!siteCode.isEmpty())
        text += u"\r\n"_s + u"کد سايت : "_s + siteCode;
    return text;
}

// True means the caller may go on. Only the first failing row is reported, so a user with several
// bad rows meets them one at a time.
bool column_letter_check(const QList<MappingRow> &rows, const QString &siteCode)
{
    const auto bad = first_bad_column(rows);
    if (!bad)
        return true;
    ShowInformation(column_letter_message(bad->line_no, siteCode));
    return false;
}

QString msg_no_workbook()
{
    return u"فايل اکسل بايد انتخاب شود"_s;
}

QString msg_workbook_missing()
{
    return u"فايل اکسل وجود ندارد"_s;
}

QString msg_no_start_row()
{
    return u"رديف شروع اطلاعات بايد وارد شود\r\nشماره اولين رديفي در Sheet اکسل که اطلاعات شروع شده است ، اولين ستون بعد از عنوان ستونها"_s;
}

QString msg_no_end_row()
{
    return u"رديف پايان اطلاعات بايد وارد شود\r\nآخرين رديف در Sheet اکسل مي باشد ، قبل از ته جمع اطلاعات در صورت وجود ته جمع در اکسل"_s;
}

QString msg_no_sheet()
{
    return u"شماره Sheet اکسل بايد وارد شود\r\nاولين Sheet عدد 1 ، Sheet دوم عدد 2 و ..."_s;
}

// The caller owns the reader, which is handed over with its sheet already selected.
std::unique_ptr<WorkbookReader> open_payroll_sheet(const QString &path, const QString &password, int sheet,
                                                   const SheetScope &scope)
{
    auto reader = openWorkbook(path, password);
    reader->selectSheet(sheet, scope);
    return reader;
}

SheetScope sheet_scope(const QStringList &letters, int firstRow, int lastRow)
{
    SheetScope scope;
    scope.firstRow = firstRow;
    scope.lastRow = lastRow;
    for (const QString &l : letters) {
        int row = 0, column = -1;
        // The row digit only completes an address that parseA1 can read: "C" is tried as "C1", and
        // just the column is used.
        if (!l.isEmpty() && parseA1(l + u'1', row, column))
            scope.addColumn(column);
    }
    return scope;
}

bool sheet_name_confirmation(const WorkbookReader &reader)
{
    // The name is the workbook's own text: isolated, so that a Latin name keeps
    // its quotes around it, and cut short if a hostile file makes it long.
    const QString name = quotedValue(reader.sheetName(reader.activeSheet()));
    const QString question = u"نام sheet در اکسل : "_s + u'"' + name + u'"' + u" مي باشد ، آيا ادامه ميدهيد؟ "_s;
    return MessageDialog(question, TMsgDlgType::mtConfirmation, mbYesNo, 0) == mrYes;
}

QString cell_address(const QString &letters, int row)
{
    return letters + QString::number(row);
}

// A blank cell inside the data ends the walk too. With data in rows 5 to 9 and a start row of 5,
// row 10 stops it and 9 is returned; if row 5 itself is blank the result is 4, one less than the
// start row.
int smart_end_row(const WorkbookReader &reader, const QString &letters, int startRow)
{
    int row = startRow;
    // Past the sheet's last row every cell is empty, so the walk always ends.
    while (!reader.cellTextAt(cell_address(letters, row)).trimmed().isEmpty())
        ++row;
    return row - 1;
}

// When the text is refused, value is left untouched.
bool number_reading(const QString &text, double &value)
{
    if (!TDM::number_validate(text))
        return false;
    // Only digits and one point are left, so the Latin-1 form is the text itself.
    const QByteArray latin = text.toLatin1();
    // from_chars ignores the locale, so the point is the decimal sign on every system.
    const auto [end, ec] = std::from_chars(latin.constData(), latin.constData() + latin.size(), value);
    if (ec != std::errc() || end != latin.constData() + latin.size())
        value = 0; // "." alone
    return true;
}

} // namespace readingsteps
