/*
 * Produces a workshop's insurance file pair from its payroll workbook, from the saved form
 * settings to the entry in the output history. generate is the whole run: it converts digits,
 * saves the boxes, loads the mapping, checks both and calls make_insurance_files, which writes the
 * pair through InsurancePairWriter and then records it. A failed check shows its message and
 * returns the box to focus, so callers need not report it again. After a successful write,
 * writePair leaves the result, the paths and the employee rows in members; recordPair reads them
 * there, so it must run second.
 */
#include "insurance/insurancelist.h"

#include "base/apperror.h"
#include "data/mappingstore.h"
#include "data/messages.h"
#include "data/money.h"
#include "data/sitestore.h"
#include "data/tdm.h"
#include "dbase/dbftable.h"
#include "history/outputhistory.h"
#include "insurance/insurancepairwriter.h"
#include "persian/stom.h"
#include "sheets/workbookreader.h"
#include "workbook/dskdate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

bool isBlank(const QString &s)
{
    return s.trimmed().isEmpty();
}

// Accepts ASCII digits only and refuses an empty text. Persian digits fail here, which is why
// generate converts the boxes before checking them.
bool allDigits(const QString &s)
{
    return !s.isEmpty() && std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A whole number of a box, or -1 when the box holds anything else.
long long wholeNumber(const QString &text)
{
    const QString t = text.trimmed();
    // Nine digits at most keep the value inside an int, since the writer reads the same boxes with
    // toInt. " 12 " gives 12; "12a", "-3" and an empty box give -1, which the "less than 1" checks
    // then refuse.
    return allDigits(t) && t.size() <= 9 ? t.toLongLong() : -1;
}

// The names the insurance list knows: the fields of the Organization's layout
// that it writes or totals. A mapping row naming anything else is a typing error.
const QStringList &knownFields()
{
    static const QStringList names = {
        u"DSW_ID"_s,    u"DSW_YY"_s,     u"DSW_MM"_s,     u"DSW_LISTNO"_s, u"DSW_ID1"_s,    u"DSW_FNAME"_s,
        u"DSW_LNAME"_s, u"DSW_DNAME"_s,  u"DSW_IDNO"_s,   u"DSW_IDPLC"_s,  u"DSW_IDATE"_s,  u"DSW_BDATE"_s,
        u"DSW_SEX"_s,   u"DSW_NAT"_s,    u"DSW_OCP"_s,    u"DSW_SDATE"_s,  u"DSW_EDATE"_s,  u"DSW_DD"_s,
        u"DSW_ROOZ"_s,  u"DSW_MAH"_s,    u"DSW_MAZ"_s,    u"DSW_MASH"_s,   u"DSW_TOTL"_s,   u"DSW_BIME"_s,
        u"DSW_PRATE"_s, u"DSW_KOSO"_s,   u"PER_NATCOD"_s, u"DSW_JOB"_s,    u"DSW_BIME20"_s, u"DSW_BIME3"_s,
        u"DSW_INC"_s,   u"DSW_SPOUSE"_s,
    };
    return names;
}

// The fields of an installed template with their widths; empty when it cannot be read
// (the run itself then reports the missing template).
QList<DbfTable::Field> templateFields(const QString &path)
{
    try {
        DbfTable t;
        t.open(QFileInfo(path).absolutePath(), QFileInfo(path).fileName(), true);
        return t.fields();
    } catch (const AppError &) {
        return {};
    }
}

// Width of the named field, whatever the case of its name, or -1 when it is absent. An unreadable
// template gives an empty list and so -1 too; callers must not take -1 for a real width.
int fieldWidth(const QList<DbfTable::Field> &fields, const QString &name)
{
    for (const DbfTable::Field &f : fields) {
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return f.width;
    }
    return -1;
}

} // namespace

InsuranceSettings InsuranceSettings::withLatinDigits() const
{
    InsuranceSettings s = *this;
    // The pointers lead into the copy, so the caller's boxes stay as typed. Only these number
    // boxes are converted; paths and descriptions may rightly contain Persian digits.
    for (QString *box : {&s.listno, &s.ym, &s.sheet_index, &s.start_no, &s.end_no})
        *box = latinDigits(*box);
    return s;
}

QStringList insurance_list_kinds()
{
    return {u"ليست ماهانه"_s, u"ليست دوره اي"_s, u"ليست تغييرات"_s};
}

QStringList insurance_list_presets()
{
    return {
        u"ليست اصلي مشمول بيمه بيكاري ( ماهانه جاري )"_s,
        u"ليست اصلي غير مشمول بيمه بيكاري (ماهانه جاري )"_s,
        u"ليست اصلي مشمول بيمه بيكاري ( ماهانه معوق )"_s,
        u"ليست متمم غير پورسانتاژ مشمول بيمه بيكاري"_s,
        u"ليست متمم غير پورسانتاژ غيرمشمول بيمه بيكاري"_s,
        u"ليست متمم غير پورسانتاژ غيرمشمول بيمه بيكاري"_s,
        u"ليست اصلي پور سانتاژي جاري"_s,
        u"ليست اصلي پورسانتاژي معوق"_s,
        u"ليست متمم پور سانتاژي"_s,
        u"ليست جانبازان 25%"_s,
        u"ليست جانبازان 50%"_s,
        u"ليست معلولين"_s,
    };
}

// The lines on unwritten columns and on warnings appear only when there are some.
QString InsuranceResult::summary() const
{
    QStringList lines = {
        u"تعداد کارکنان : "_s + QString::number(employees) + u" (مرد "_s + QString::number(men) + u" ، زن "_s +
            QString::number(women) + u')',
        u"جمع دستمزد و مزاياي مشمول : "_s + formatRials(insurable) + u" ريال"_s,
        u"حق بيمه سهم بيمه شده : "_s + formatRials(employeeShare) + u" ريال"_s,
        u"حق بيمه سهم کارفرما : "_s + formatRials(employerShare) + u" ريال"_s,
        u"بيمه بيکاري : "_s + formatRials(unemployment) + u" ريال"_s,
        u"مسير : "_s + pathForMessage(folder),
    };
    if (!unwrittenFields.isEmpty()) {
        lines << u"در فايل بيمه فيلدي براي اين ستونها نيست و نوشته نشد : "_s + unwrittenFields.join(u" ، "_s);
        lines << u"اگر لازم نيست ، ستون اين فيلدها را در فرم «تطبيق ستونهاي اکسل» کارگاه پاک کنيد"_s;
    }
    if (!warnings.isEmpty()) {
        lines << u"رکوردهاي نيازمند بررسي : "_s + QString::number(warnings.records());
        lines << warnings.lines();
    }
    // Filled by recordPair after the pair is written; a summary taken earlier lacks the
    // comparison.
    lines << monthNotes;
    return lines.join(u"\r\n"_s);
}

InsuranceList::InsuranceList(TDM &dm) : m_dm(dm) {}

namespace {

// A workshop code as the boxes hold it; nullopt for anything but a whole number.
std::optional<qint64> codeOf(const QString &siteCode)
{
    // toLongLong reports failure for an empty text or one like "12a"; without the flag both would
    // pass as workshop 0.
    bool whole = false;
    const qint64 code = siteCode.trimmed().toLongLong(&whole);
    return whole ? std::optional<qint64>(code) : std::nullopt;
}

QString numberText(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

QList<MappingRow> InsuranceList::load_mapping(const QString &siteCode) const
{
    const auto code = codeOf(siteCode);
    QList<MappingRow> rows;
    if (!code)
        return rows;
    // Disabled rows are loaded as well, because checkMapping and the writer look at the enabled
    // flag themselves.
    for (const MappingField &f : MappingStore(m_dm).forSite(*code, MappingStore::Use::Insurance))
        rows.append({f.bime_field, f.excel_col, f.line_no, f.enabled, f.dos_convert, f.descr});
    return rows;
}

// Fills the form from the workshop's row. The password is never filled in, as it is not stored.
InsuranceSettings InsuranceList::load_settings(const QString &siteCode) const
{
    InsuranceSettings s;
    s.site_code = siteCode;
    // The struct's default of 0 would show the first kind as chosen, so "none chosen" is set
    // before any early return.
    s.list_kind = -1;
    const auto code = codeOf(siteCode);
    const std::optional<SiteRow> row = code ? SiteStore(m_dm).find(*code) : std::nullopt;
    if (!row)
        return s;
    // A workshop that has made no list yet is offered the month after the office's last list.
    s.ym = row->ym.trimmed().isEmpty() ? SiteStore(m_dm).proposedYm() : row->ym;
    const int kind = row->list_kind.toInt();
    // The row stores kinds from 1, the form counts from 0: a stored 3 becomes 2, while 0, 7 or an
    // empty column becomes -1. save_settings adds the 1 back.
    s.list_kind = kind >= 1 && kind <= 3 ? kind - 1 : -1;
    s.listno = row->listno;
    s.list_descr = row->list_descr;
    s.excel_file = row->excel_file;
    s.sheet_index = numberText(row->sheet_index);
    s.start_no = numberText(row->start_no);
    s.end_no = numberText(row->end_no);
    s.dest = row->dest;
    // Smart end detection is on only for a stored 1; an empty column or another number leaves it
    // off.
    s.smart_end = !row->excel_end_detect.isNull() && row->excel_end_detect.toInt() == 1;
    if (s.smart_end)
        s.end_no.clear(); // the end row box is emptied while smart end detection is on
    return s;
}

bool InsuranceList::siteExists(const QString &siteCode) const
{
    return SiteStore(m_dm).exists(siteCode);
}

// Updates only the columns whose box holds something. An emptied box therefore does not clear its
// stored value, which load_settings will offer again. An unknown or non-numeric workshop code is
// passed over silently; check reports it later.
void InsuranceList::save_settings(const InsuranceSettings &s) const
{
    const auto code = codeOf(s.site_code);
    if (!code || !siteExists(s.site_code))
        return;
    QVariantMap columns;
    auto setIf = [&columns](bool when, const QString &column, const QVariant &value) {
        if (when)
            columns.insert(column, value);
    };
    // A year-month of spaces counts as empty here, so it cannot replace the stored month.
    setIf(!isBlank(s.ym), u"ym"_s, s.ym);
    // -1 means no kind was chosen and leaves the stored one alone.
    setIf(s.list_kind >= 0, u"list_kind"_s, s.list_kind + 1);
    setIf(!s.listno.isEmpty(), u"listno"_s, s.listno);
    setIf(!s.list_descr.isEmpty(), u"list_descr"_s, s.list_descr);
    setIf(!s.excel_file.isEmpty(), u"excel_file"_s, s.excel_file);
    setIf(!s.start_no.isEmpty(), u"start_no"_s, s.start_no);
    setIf(!s.end_no.isEmpty(), u"end_no"_s, s.end_no);
    setIf(!s.dest.isEmpty(), u"dest"_s, s.dest);
    SiteStore(m_dm).set(*code, columns);
}

// Stops at the first bad row and shows its line number. Column letters are checked on disabled
// rows too, but an unknown field name matters only on an enabled one.
InsuranceBox InsuranceList::checkMapping(const QList<MappingRow> &mapping) const
{
    if (!readingsteps::column_letter_check(mapping))
        return InsuranceBox::Columns;
    // Read once for all rows. When the template cannot be read the list is empty, and only the
    // names of knownFields are accepted.
    const QList<DbfTable::Field> fields = templateFields(m_dm.programPath(u"bime/dskwor00.dbf"_s));
    for (const MappingRow &row : mapping) {
        // A disabled row is read too when it has letters: they must be letters.
        const QString letters = row.excel_col.trimmed();
        if (!row.enabled && !letters.isEmpty() && !readingsteps::column_letters_ok(letters)) {
            ShowInformation(readingsteps::column_letter_message(row.line_no));
            return InsuranceBox::Columns;
        }
        // Either source is enough: a template may have fields beyond knownFields, and knownFields
        // holds names such as DSW_BIME20 that the writer can total even when the template lacks
        // them.
        const bool known =
            knownFields().contains(row.bime_field, Qt::CaseInsensitive) || fieldWidth(fields, row.bime_field) >= 0;
        if (row.enabled && !known) {
            ShowInformation(u"فيلد "_s + ltrIsolate(row.bime_field) + u" در فايل بيمه شناخته شده نيست\r\nرديف : "_s +
                            QString::number(row.line_no));
            return InsuranceBox::Columns;
        }
    }
    return InsuranceBox::None;
}

InsuranceBox InsuranceList::checkListNumber(const QString &listno) const
{
    QString message;
    if (listno.trimmed().isEmpty()) {
        message = u"شماره ليست بايد وارد شود"_s;
    } else if (!allDigits(listno)) {
        message = u"شماره ليست بايد عدد باشد"_s;
    } else {
        // The number goes into both files, so the narrower field sets the limit. If either width
        // is unknown the minimum is -1 and the length check below is skipped.
        const int width = qMin(fieldWidth(templateFields(m_dm.programPath(u"bime/dskwor00.dbf"_s)), u"DSW_LISTNO"_s),
                               fieldWidth(templateFields(m_dm.programPath(u"bime/dskkar00.dbf"_s)), u"DSK_LISTNO"_s));
        // Measures the text after add_zero, called just as the writer calls it, because that is
        // what must fit the field.
        if (width > 0 && TDM::add_zero(listno, 2, u'0', u'b').size() > width)
            message = u"شماره ليست حداکثر "_s + QString::number(width) + u" رقم است"_s;
    }
    if (message.isEmpty())
        return InsuranceBox::None;
    ShowInformation(message);
    return InsuranceBox::ListNo;
}

// The folder must exist and must not be the program's own bime folder: the templates there have
// the same file names as the pair, so a run would replace them.
InsuranceBox InsuranceList::checkDestination(const QString &dest) const
{
    const QFileInfo folder(dest);
    QString message;
    // Canonical paths resolve links and "..", so another spelling of the bime folder is recognized
    // as well.
    if (!folder.isDir())
        message = u"مسير تهيه فايل هاي بيمه وجود ندارد"_s;
    else if (folder.canonicalFilePath() == QFileInfo(m_dm.programPath(u"bime"_s)).canonicalFilePath())
        message = u"فايل هاي بيمه در پوشه bime نرم افزار تهيه نمي شوند ، مسير ديگري انتخاب کنيد"_s;
    if (message.isEmpty())
        return InsuranceBox::None;
    ShowInformation(message);
    return InsuranceBox::Dest;
}

InsuranceBox InsuranceList::check(const InsuranceSettings &s, const QList<MappingRow> &mapping) const
{
    // Returns the box of the first failing check after showing its message;
    // the mapping checks have no box of their own.
    if (const InsuranceBox failed = checkMapping(mapping); failed != InsuranceBox::None)
        return failed;
    struct Step {
        bool failed;
        QString message;
        InsuranceBox box;
    };
    // For "140306" the year is "1403" and the month "06". On a shorter text mid returns what is
    // there or nothing, so this needs no length check first.
    const QString month = s.ym.mid(4, 2);
    const QString year = s.ym.mid(0, 4);
    const bool sixDigits = s.ym.size() == 6 && allDigits(s.ym);
    // An unusable number becomes -1, so "abc" and "0" both fail the start row check.
    const long long start = wholeNumber(s.start_no);
    const long long end = wholeNumber(s.end_no);
    const long long sheet = wholeNumber(s.sheet_index);
    const QString badStart = u"رديف شروع اطلاعات بايد عددي بزرگتر از صفر باشد"_s;
    // Every condition is evaluated while the table is built, before any message, so each must
    // tolerate empty or malformed boxes. The order of the rows decides which message the user sees
    // first: "is it empty" stands before "is it valid". Accepted years are 1381 to 1449.
    const Step steps[] = {
        {s.excel_file.isEmpty(), readingsteps::msg_no_workbook(), InsuranceBox::ExcelFile},
        {!QFileInfo(s.excel_file).isFile(), readingsteps::msg_workbook_missing(), InsuranceBox::ExcelFile},
        {s.site_code.isEmpty(), u"کارگاه بايد انتخاب شود"_s, InsuranceBox::Site},
        {!siteExists(s.site_code), u"کد کارگاه وجود ندارد ، از ليست انتخاب کنيد"_s, InsuranceBox::Site},
        {isBlank(s.ym), u"سال و ماه بايد وارد شود"_s, InsuranceBox::Ym},
        {month > u"12"_s || month < u"01"_s, u"ماه اشتباه است"_s, InsuranceBox::Ym},
        {!(year < u"1450"_s) || !(year > u"1380"_s), u"سال اشتباه است"_s, InsuranceBox::Ym},
        // Text comparison lets "13901" or "140306abc" through: a year-month is six digits.
        {!sixDigits, allDigits(year) ? u"ماه اشتباه است"_s : u"سال اشتباه است"_s, InsuranceBox::Ym},
        {s.list_kind < 0 || s.list_kind > 2, u"نوع ليست بايد انتخاب شود"_s, InsuranceBox::ListKind},
        {s.start_no.isEmpty(), readingsteps::msg_no_start_row(), InsuranceBox::StartNo},
        {start < 1, badStart, InsuranceBox::StartNo},
        {!s.smart_end && s.end_no.isEmpty(), readingsteps::msg_no_end_row(), InsuranceBox::EndNo},
        {!s.smart_end && end < start, u"رديف پايان اطلاعات نبايد کمتر از رديف شروع اطلاعات باشد"_s,
         InsuranceBox::EndNo},
        {s.sheet_index.isEmpty(), readingsteps::msg_no_sheet(), InsuranceBox::Sheet},
        {sheet < 1, readingsteps::msg_no_sheet(), InsuranceBox::Sheet},
        {s.dest.isEmpty(), u"مسير تهيه فايل هاي بيمه بايد انتخاب شود"_s, InsuranceBox::Dest},
    };
    for (const Step &step : steps) {
        if (step.failed) {
            ShowInformation(step.message);
            return step.box;
        }
        // The list number shows its own messages, so it cannot be a row of the table. It is
        // checked here, right after the list kind has passed, to keep its place in the order.
        if (step.box == InsuranceBox::ListKind) {
            if (const InsuranceBox failed = checkListNumber(s.listno); failed != InsuranceBox::None)
                return failed;
        }
    }
    // Comes last, when the destination box is known to hold something.
    return checkDestination(s.dest);
}

bool InsuranceList::generate(const InsuranceSettings &boxes, InsuranceBox *focus)
{
    // What an earlier run wrote is forgotten first: a run that stops must not
    // leave the earlier list's figures for the cover letter.
    lastDestination.clear();
    // lastResult and the two file paths are not reset here; they keep describing the last
    // successful run.
    male_num = female_num = 0;
    keptExistingPair = false;
    // Converted before saving, so the stored settings, the checks and the writer all see the same
    // digits.
    const InsuranceSettings settings = boxes.withLatinDigits();
    // Saved before the checks: a refused run still keeps what the user typed.
    save_settings(settings);
    const QList<MappingRow> mapping = load_mapping(settings.site_code);
    const InsuranceBox failed = check(settings, mapping);
    // Also set when all checks pass. A false result with InsuranceBox::None means the run stopped
    // later, while writing.
    if (focus)
        *focus = failed;
    if (failed != InsuranceBox::None)
        return false;
    return make_insurance_files(settings, mapping);
}

// Does not run the checks itself; a caller other than generate must call check first. An AppError
// from the writing passes through, and then nothing is recorded.
bool InsuranceList::make_insurance_files(const InsuranceSettings &s, const QList<MappingRow> &mapping)
{
    // The last word is said after the folder is released: a message left open
    // on the screen holds no lock and no staging folder.
    QString message;
    // False with an empty message means the user declined a question, so there is nothing more to
    // say.
    const bool written = writePair(s, mapping, message);
    const QString recordWarning = written ? recordPair(s) : QString();
    if (!message.isEmpty())
        ShowInformation(message);
    // A failed record is only a warning: the files are in place and the result stays true.
    if (!recordWarning.isEmpty())
        MessageDialog(recordWarning, TMsgDlgType::mtWarning, mbOK, 0);
    return written;
}

bool InsuranceList::writePair(const InsuranceSettings &s, const QList<MappingRow> &mapping, QString &message)
{
    InsurancePairWriter writer(m_dm);
    const bool written = writer.write(s, mapping, message);
    // Must come before the early return, because write returns false when the user keeps the old
    // pair.
    if (writer.keptExisting)
        keptExistingPair = true;
    if (!written)
        return false;
    lastWorkerPath = writer.workerPath;
    lastHeaderPath = writer.headerPath;
    male_num = writer.result.men;
    female_num = writer.result.women;
    lastDestination = writer.result.folder;
    lastResult = writer.result;
    // The rows are moved, not copied, and wait here for recordPair to take them.
    m_writtenRows = std::move(writer.employees);
    return true;
}

// Both files of the pair are recorded in one transaction; the employee table
// carries the rows the writer took from its records and the comparison with
// the last recorded month. Returns the warning of a failed record (the pair
// stays in place whatever it says).
QString InsuranceList::recordPair(const InsuranceSettings &s)
{
    OutputRecord worker;
    worker.site_code = s.site_code.toLongLong();
    worker.ym = s.ym;
    worker.kind = outputkind::insurance;
    worker.path = lastWorkerPath;
    worker.insurable = wholeRials(lastResult.insurable);
    worker.employee_share = wholeRials(lastResult.employeeShare);
    worker.employer_share = wholeRials(lastResult.employerShare);
    worker.unemployment = wholeRials(lastResult.unemployment);
    worker.employees = lastResult.employees;
    worker.notes = lastResult.warnings.records(); // records needing review
    // The header entry repeats the month and amounts and differs in kind, path and notes. The
    // warnings concern employee rows, so they are counted on the employee table's entry alone.
    OutputRecord header = worker;
    header.kind = outputkind::insuranceHeader;
    header.path = lastHeaderPath;
    header.notes = 0;
    // Taking the rows out leaves the member empty, so they are neither kept in memory nor recorded
    // a second time.
    const EmployeeRows employees = std::exchange(m_writtenRows, {});
    // The outcomes are read by position below: first the employee table, last the header. Keep
    // this order.
    const QList<RecordOutcome> outcomes = OutputHistory(m_dm).recordTogether({worker, header}, employees, true);
    lastResult.monthNotes = outcomes.first().comparison.lines();
    QStringList warnings{outcomes.first().warning, outcomes.last().warning};
    // Without this two empty warnings would join into a bare line break, and the caller would open
    // an empty warning dialog.
    warnings.removeAll(QString());
    return warnings.join(u"\r\n"_s);
}
