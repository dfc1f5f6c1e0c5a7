#include "insurance/insurancepairwriter.h"

#include "base/apperror.h"
#include "data/mappingstore.h"
#include "data/messages.h"
#include "data/progress.h"
#include "data/sitestore.h"
#include "data/stagedoutput.h"
#include "data/tdm.h"
#include "dbase/dbftable.h"
#include "history/insurancerows.h"
#include "insurance/insurancechecks.h"
#include "insurance/insurancefile.h"
#include "persian/stom.h"
#include "sheets/workbookreader.h"
#include "workbook/dskdate.h"

#include <QFileInfo>
#include <QHash>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kWorker = u"dskwor00.dbf"_s;
const QString kHeader = u"dskkar00.dbf"_s;

QString cannotReplace(const QString &path)
{
    return u"فايل "_s + pathForMessage(path) + u" احتمالا توسط نرم افزار ديگري باز بوده و قابل جايگزيني نمي باشد "_s +
           u"\r\n"_s + u"اگر توسط منوي مشاهده فايل بيمه اين فايل را باز نموده ايد صفحه مربوطه را  ببنديد"_s;
}

bool isDateField(const QString &upper)
{
    return upper == u"DSW_IDATE"_s || upper == u"DSW_BDATE"_s || upper == u"DSW_SDATE"_s || upper == u"DSW_EDATE"_s;
}

bool isNumeric(char type)
{
    return type == 'N' || type == 'F';
}

} // namespace

InsurancePairWriter::InsurancePairWriter(TDM &dm) : m_dm(dm) {}

struct InsurancePairWriter::Totals {
    double records = 0, days = 0, daily = 0, monthly = 0, insurable = 0, benefits = 0, total = 0, employee = 0;
    double employer = 0, unemployment = 0, seniority = 0, marriage = 0;
};

// What one mapping row does for every employee, worked out once per list.
struct InsurancePairWriter::FieldPlan {
    enum class Kind { Fixed, Date, Mapped, Unemployment, Employer, Ignored };
    Kind kind = Kind::Ignored;
    QString name;
    QString upper;
    QString descr;
    int field = -1; // in the employee table
    DbfTable::Field def;
    QString fixed;   // the value of a field the program fills itself
    QString letters; // trimmed column letters
    int column = -1; // parsed from the letters; -1: read through the address (which reports bad letters)
    bool dosConvert = false;
    bool warned = false; // sex, national code, insurance number: counted or looked at per row
    // An amount whose whole numbers go into the record without their text
    // (storeWhole); days are checked against 31 on the way.
    bool wholeNumbers = false;
    bool days = false;

    bool reads() const { return !letters.isEmpty() && kind != Kind::Fixed && kind != Kind::Ignored; }
    QString cellText(const WorkbookReader &reader, const CellValue &value, int row) const
    {
        if (!reads())
            return {};
        if (column >= 0)
            return ::cellText(value);
        return reader.cellTextAt(readingsteps::cell_address(letters, row));
    }
    // Most cells of a list are whole amounts of 0 or more, whose text passes
    // every check of storeField as it stands: their digits go straight into
    // the record. False leaves the cell to storeField (a negative number, a
    // fraction, days above 31, a number too wide for its field, a text).
    bool storeWhole(DbfTable &table, const CellValue &value) const
    {
        const double x = value.number;
        if (!wholeNumbers || value.type != CellValue::Type::Number || !(x >= 0 && x < 1e15 && x == std::trunc(x)))
            return false;
        if (days && x > 31)
            return false;
        return table.setWholeNumber(field, static_cast<unsigned long long>(x));
    }
};

// Where the notes on a record find their values, worked out once per list:
// by position in the plan and the table, never by name.
struct InsurancePairWriter::NoteSources {
    // The workbook's own text of a field the notes look at (national code,
    // insurance number, sex) where a column feeds it, by plan position; -1: none.
    std::array<qsizetype, RecordValues::Count> holder;
    // The mapping row that names and describes a field's note; -1: none.
    std::array<qsizetype, RecordValues::Count> named;
    // The amounts as stored, by field of the employee table, and whether
    // that field keeps numbers (else they are read from its text).
    std::array<int, RecordValues::Count> stored;
    std::array<bool, RecordValues::Count> numeric;
    QList<qsizetype> sexes; // the rows whose sex is counted
    qsizetype id1 = -1;     // the insurance number a note names its record by
    // What a note on a field is called: the mapping row's name and description
    // where a row names the field, else the field and its title in the pair.
    std::array<QString, RecordValues::Count> noteName, noteDescr;

    NoteSources(const QList<FieldPlan> &plan, const DbfTable &table, const TotalFields &fields)
    {
        holder.fill(-1);
        named.fill(-1);
        stored.fill(-1);
        numeric.fill(false);
        const auto &names = RecordValues::names();
        for (qsizetype i = 0; i < plan.size(); ++i) {
            const FieldPlan &p = plan.at(i);
            const auto found = std::find(names.cbegin(), names.cend(), p.upper);
            const qsizetype f = found - names.cbegin();
            if (found == names.cend())
                continue;
            if (named[f] < 0)
                named[f] = i;
            if (!p.warned)
                continue;
            if (f == RecordValues::Sex)
                sexes.append(i);
            if (f == RecordValues::Id1 && id1 < 0)
                id1 = i;
            if (p.kind == FieldPlan::Kind::Mapped && !p.letters.isEmpty())
                holder[f] = i; // a field mapped twice is read from its last row
        }
        for (qsizetype f = 0; f < RecordValues::Count; ++f) {
            const FieldPlan *p = named[f] >= 0 ? &plan.at(named[f]) : nullptr;
            noteName[f] = p ? p->name : names[f];
            noteDescr[f] = p && !p->descr.isEmpty() ? p->descr : worker_field_title(names[f]);
        }
        using F = RecordValues::Field;
        for (const auto &[f, field] :
             {std::pair{F::Days, fields.dd}, std::pair{F::Daily, fields.rooz}, std::pair{F::Monthly, fields.mah},
              std::pair{F::Benefits, fields.maz}, std::pair{F::Insurable, fields.mash}}) {
            stored[f] = field;
            numeric[f] = isNumeric(table.fields().at(field).type);
        }
    }
};

// Everything one run gathers: totals, counts, and the notes on its values.
struct InsurancePairWriter::Run {
    Totals totals;
    int men = 0, women = 0;
    InsuranceNotes problems;
    InsuranceNoteGroups warnings;
    QList<InsuranceNote> rowWarnings; // of the row being read, until its insurance number is known
    QStringList unwritten;
    bool rowHasProblem = false;
    std::optional<InsuranceRows> recorded; // what the record keeps of each written record
    EmployeeRows rows;
    std::optional<NoteSources> notes;
    void problem(int row, const FieldPlan &p, const QString &text, const QString &reason);
};

void InsurancePairWriter::Run::problem(int row, const FieldPlan &p, const QString &text, const QString &reason)
{
    problems.add({row, p.name, p.descr, text, reason, {}, {}});
    rowHasProblem = true;
}

bool InsurancePairWriter::askReplace(const StagedOutput &output) const
{
    const QString old = output.existing(kWorker);
    if (old.isEmpty())
        return true;
    const QString question = u"در مسير مورد نظر فايل "_s + pathForMessage(old) + u" وجود دارد ، آيا جايگزين شود؟"_s;
    return MessageDialog(question, TMsgDlgType::mtConfirmation, mbYesNo, 0) == mrYes;
}

InsurancePairWriter::Site InsurancePairWriter::readSite(const QString &siteCode) const
{
    const std::optional<SiteRow> row = SiteStore(m_dm).find(siteCode.toLongLong());
    return row ? Site{row->bime_no, row->site_name, row->addr, row->farm} : Site{};
}

int InsurancePairWriter::endRow(const InsuranceSettings &s, const WorkbookReader &reader, int start) const
{
    if (!s.smart_end)
        return s.end_no.toInt();
    const QString letters = MappingStore(m_dm).columnOf(s.site_code.toLongLong(), u"DSW_ID1"_s);
    return readingsteps::smart_end_row(reader, letters.trimmed(), start);
}

bool InsurancePairWriter::write(const InsuranceSettings &s, const QList<MappingRow> &mapping, QString &message)
{
    // Every question is asked before anything is touched; the previous pair
    // stays in place until the new one is whole and closed.
    StagedOutput output(s.dest);
    if (!askReplace(output)) {
        keptExisting = true;
        return false;
    }
    // Only the mapped columns (and the insurance numbers that end the data)
    // of the employee rows are read out of the sheet.
    QStringList letters{MappingStore(m_dm).columnOf(s.site_code.toLongLong(), u"DSW_ID1"_s).trimmed()};
    for (const MappingRow &m : mapping)
        letters << m.excel_col.trimmed();
    const SheetScope scope =
        readingsteps::sheet_scope(letters, s.start_no.toInt(), s.smart_end ? INT_MAX : s.end_no.toInt());
    const auto reader =
        readingsteps::open_payroll_sheet(s.excel_file, s.password, qRound(s.sheet_index.toDouble()), scope);
    if (!readingsteps::sheet_name_confirmation(*reader))
        return false;

    const Site site = readSite(s.site_code);
    const QString stagedWorker = output.stagingPath(kWorker);
    const QString stagedHeader = output.stagingPath(kHeader);
    DbfTable::copyTemplate(m_dm.programPath(u"bime/"_s + kWorker), stagedWorker);
    DbfTable::copyTemplate(m_dm.programPath(u"bime/"_s + kHeader), stagedHeader);
    message = siteProblem(stagedWorker, stagedHeader, site);
    if (!message.isEmpty())
        return false;
    Run run;
    try {
        writeEmployees(stagedWorker, *reader, mapping, s, site, run);
        if (run.problems.isEmpty())
            writeHeader(stagedHeader, s, site, run.totals);
    } catch (const AppError &e) {
        // A failed write names the office's file, not the staging folder.
        const QString named = output.officeNames(e.message());
        if (named == e.message())
            throw;
        throw AppError(named);
    }
    if (!run.problems.isEmpty()) {
        message = insurance_problems_message(run.problems);
        return false;
    }
    try {
        output.commit();
    } catch (const ReplaceError &e) {
        message = cannotReplace(e.path());
        return false;
    }
    workerPath = output.existing(kWorker);
    headerPath = output.existing(kHeader);
    result = {int(run.totals.records),
              run.men,
              run.women,
              run.totals.insurable,
              run.totals.employee,
              run.totals.employer,
              run.totals.unemployment,
              output.folder(),
              run.unwritten,
              run.warnings,
              {}};
    employees = std::move(run.rows);
    message = u"با موفقيت انجام شد"_s;
    return true;
}

void InsurancePairWriter::writeEmployees(const QString &workerPath, const WorkbookReader &reader,
                                         const QList<MappingRow> &mapping, const InsuranceSettings &s, const Site &site,
                                         Run &run)
{
    DbfTable workers;
    workers.open(QFileInfo(workerPath).absolutePath(), kWorker);
    m_jalaliYear = current_jalali_year();
    m_fields = TotalFields::of(workers);
    const QList<FieldPlan> plan = planFields(workers, mapping, s, site, run);
    QList<InsuranceRows::Field> layout;
    for (const DbfTable::Field &f : workers.fields())
        layout.append({f.name.toLatin1(), f.width});
    run.recorded.emplace(layout);
    run.notes.emplace(plan, workers, m_fields);
    const int start = s.start_no.toInt();
    const int end = endRow(s, reader, start);
    run.rows.reserve(std::clamp(end - start + 1, 0, 1 << 16), 128);
    progress::stage(u"خواندن رديف هاي اکسل"_s, end - start + 1);
    for (int row = start; row <= end; ++row) {
        progress::step(row - start);
        writeEmployee(workers, reader, plan, row, run);
    }
    workers.finish();
}

InsurancePairWriter::TotalFields InsurancePairWriter::TotalFields::of(const DbfTable &table)
{
    auto required = [&table](const QString &name) {
        const int i = table.fieldIndex(name);
        if (i < 0)
            throw AppError(u"فيلد %1 در جدول %2 وجود ندارد"_s.arg(name, kWorker));
        return i;
    };
    TotalFields f;
    f.dd = required(u"DSW_DD"_s);
    f.mah = required(u"DSW_MAH"_s);
    f.mash = required(u"DSW_MASH"_s);
    f.maz = required(u"DSW_MAZ"_s);
    f.totl = required(u"DSW_TOTL"_s);
    f.bime = required(u"DSW_BIME"_s);
    f.rooz = required(u"DSW_ROOZ"_s);
    f.bime20 = table.fieldIndex(u"DSW_BIME20"_s);
    f.bime3 = table.fieldIndex(u"DSW_BIME3"_s);
    f.inc = table.fieldIndex(u"DSW_INC"_s);
    f.spouse = table.fieldIndex(u"DSW_SPOUSE"_s);
    return f;
}

QList<InsurancePairWriter::FieldPlan> InsurancePairWriter::planFields(const DbfTable &table,
                                                                      const QList<MappingRow> &mapping,
                                                                      const InsuranceSettings &s, const Site &site,
                                                                      Run &run)
{
    QList<FieldPlan> plan;
    for (const MappingRow &m : mapping) {
        FieldPlan p;
        p.name = m.bime_field;
        p.upper = m.bime_field.toUpper();
        p.descr = m.descr;
        p.letters = m.excel_col.trimmed();
        p.dosConvert = m.dos_convert;
        p.warned = p.upper == u"DSW_SEX"_s || p.upper == u"PER_NATCOD"_s || p.upper == u"DSW_ID1"_s;
        int row = 0;
        if (!p.letters.isEmpty() && !parseA1(p.letters + u'1', row, p.column))
            p.column = -1;
        p.field = table.fieldIndex(p.name);
        if (p.field >= 0)
            p.def = table.fields().at(p.field);
        p.days = p.upper == u"DSW_DD"_s;
        using Kind = FieldPlan::Kind;
        const QString &upper = p.upper;
        if (upper == u"DSW_ID"_s || upper == u"DSW_YY"_s || upper == u"DSW_MM"_s || upper == u"DSW_LISTNO"_s) {
            p.kind = Kind::Fixed;
            p.fixed = upper == u"DSW_ID"_s   ? site.bime_no
                      : upper == u"DSW_YY"_s ? s.ym.mid(2, 2)
                      : upper == u"DSW_MM"_s ? s.ym.mid(4, 2)
                                             : TDM::add_zero(s.listno, 2, u'0', u'b');
        } else if (isDateField(upper)) {
            // A date row without letters (a disabled row) leaves its field empty.
            p.kind = p.letters.isEmpty() ? Kind::Ignored : Kind::Date;
        } else if (p.field >= 0) {
            p.kind = Kind::Mapped;
            p.wholeNumbers = p.column >= 0 && isNumeric(p.def.type) && !p.dosConvert && !p.warned;
        } else if (!p.letters.isEmpty() && m.bime_field == u"DSW_BIME3"_s) {
            // Shares the template has no field for are still totalled from the workbook.
            p.kind = Kind::Unemployment;
        } else if (!p.letters.isEmpty() && m.bime_field == u"DSW_BIME20"_s) {
            p.kind = Kind::Employer;
        } else if (m.enabled && !p.letters.isEmpty()) {
            run.unwritten << p.name + (p.descr.isEmpty() ? QString() : u" ("_s + p.descr + u')');
        }
        plan.append(p);
    }
    return plan;
}

void InsurancePairWriter::writeEmployee(DbfTable &table, const WorkbookReader &reader, const QList<FieldPlan> &plan,
                                        int row, Run &run)
{
    using Kind = FieldPlan::Kind;
    table.append();
    run.rowHasProblem = false;
    bool anyValue = false;
    QStringList holders; // by plan position, for the warnings
    holders.reserve(plan.size());
    for (const FieldPlan &p : plan) {
        const CellValue value = p.reads() && p.column >= 0 ? reader.cell(row, p.column) : CellValue();
        if (p.storeWhole(table, value)) {
            anyValue = true;
            holders << QString(); // the notes read amounts from the record, not from here
            continue;
        }
        const QString cell = p.cellText(reader, value, row);
        anyValue = anyValue || !QStringView(cell).trimmed().isEmpty();
        QString holder;
        switch (p.kind) {
        case Kind::Fixed:
            holder = p.fixed;
            break;
        case Kind::Date:
            if (date_not_given(p.upper, cell))
                break; // the field keeps its blanks
            holder = to_dsk_date(cell, m_jalaliYear);
            if (!valid_dsk_date(holder))
                run.problem(row, p, cell, u"تاريخ معتبر نيست"_s);
            break;
        case Kind::Mapped:
            holder = TDM::kcorrect(cell);
            break;
        case Kind::Unemployment:
        case Kind::Employer: {
            double value = 0;
            if (readingsteps::number_reading(cell, value))
                (p.kind == Kind::Unemployment ? run.totals.unemployment : run.totals.employer) += value;
            else if (!QStringView(cell).trimmed().isEmpty())
                run.problem(row, p, cell, u"عدد نيست"_s);
            break;
        }
        case Kind::Ignored:
            break;
        }
        storeField(table, p, holder, row, run);
        holders << holder;
    }
    if (!anyValue)
        run.problems.add(
            {row, {}, {}, {}, u"همه ستونهاي اين رديف خالي است ، رديف پايان اطلاعات را بررسي کنيد"_s, {}, {}});
    table.post();
    if (anyValue && !run.rowHasProblem) {
        // A list with a problem is never put in place, so it is never recorded.
        run.recorded->append(table.recordBytes().data(), run.rows);
        const Amounts amounts = storedAmounts(table);
        addTotals(amounts, run.totals);
        warnAbout(table, amounts, holders, row, run);
    }
    // Each note names the record by its insurance number too.
    const qsizetype id1 = run.notes->id1;
    for (InsuranceNote &n : run.rowWarnings) {
        n.id1 = id1 >= 0 ? holders.at(id1).trimmed() : QString();
        run.warnings.add(n);
    }
    run.rowWarnings.clear();
}

// Stores one field of the employee's record; a value the field cannot take
// as it stands is noted as a problem of the row.
void InsurancePairWriter::storeField(DbfTable &table, const FieldPlan &p, const QString &holder, int row,
                                     Run &run) const
{
    using Kind = FieldPlan::Kind;
    if (p.kind != Kind::Fixed && p.kind != Kind::Date && p.kind != Kind::Mapped)
        return;
    if (p.kind == Kind::Mapped) {
        if (!p.dosConvert && (p.letters.isEmpty() || holder.isEmpty()))
            return; // the field keeps its blanks
        if (const QString reason = value_problem(p.upper, p.def, holder); !reason.isEmpty()) {
            run.problem(row, p, holder, reason);
            return;
        }
    }
    if (p.field < 0) // a template without the field fails with the table's unknown-field error
        table.setField(p.name, holder);
    const QString value = p.kind == Kind::Mapped && p.dosConvert ? TStoM::wintodos(holder) : holder;
    try {
        if (p.kind == Kind::Mapped && !isNumeric(p.def.type))
            set_text_trimming_blanks(table, p.field, value);
        else
            table.setField(p.field, value);
    } catch (const DbfFieldError &) {
        if (p.kind == Kind::Fixed)
            throw AppError(u"مقدار "_s + quotedValue(holder) + u" براي فيلد "_s + ltrIsolate(p.name) +
                           u" طولاني است ، آن را در مشخصات کارگاه يا شماره ليست کوتاه کنيد"_s);
        run.problem(row, p, holder, field_error_reason(p.def, holder));
    }
    if (p.kind == Kind::Mapped && isNumeric(p.def.type) && p.def.decimals == 0 && has_fraction(holder))
        run.rowWarnings.append({row, p.name, p.descr, holder, u"اعشار دارد و گرد شد"_s, {}, {}});
}

InsurancePairWriter::Amounts InsurancePairWriter::storedAmounts(const DbfTable &table) const
{
    auto optional = [&table](int field) { return field >= 0 ? table.storedNumber(field) : 0.0; };
    Amounts a;
    a.days = table.storedNumber(m_fields.dd);
    a.monthly = table.storedNumber(m_fields.mah);
    a.insurable = table.storedNumber(m_fields.mash);
    a.benefits = table.storedNumber(m_fields.maz);
    a.total = table.storedNumber(m_fields.totl);
    a.employee = table.storedNumber(m_fields.bime);
    a.daily = table.storedNumber(m_fields.rooz);
    a.employer = optional(m_fields.bime20);
    a.unemployment = optional(m_fields.bime3);
    a.seniority = optional(m_fields.inc);
    a.marriage = optional(m_fields.spouse);
    return a;
}

void InsurancePairWriter::addTotals(const Amounts &a, Totals &totals)
{
    totals.records += 1;
    totals.days += a.days;
    totals.monthly += a.monthly;
    totals.insurable += a.insurable;
    totals.benefits += a.benefits;
    totals.total += a.total;
    totals.employee += a.employee;
    totals.daily += a.daily;
    totals.employer += a.employer;
    totals.unemployment += a.unemployment;
    totals.seniority += a.seniority * a.days;
    totals.marriage += a.marriage;
}

// Counts men and women, and notes what the office should look at without
// refusing the list for it.
void InsurancePairWriter::warnAbout(const DbfTable &table, const Amounts &amounts, const QStringList &holders, int row,
                                    Run &run) const
{
    const NoteSources &sources = *run.notes;
    for (const qsizetype i : sources.sexes) {
        const QString value = holders.at(i).trimmed();
        if (value == u"مرد"_s)
            ++run.men;
        else if (value == u"زن"_s)
            ++run.women;
    }
    using F = RecordValues::Field;
    RecordValues values;
    for (const F f : {F::NatCode, F::Id1, F::Sex}) {
        if (sources.holder[f] >= 0)
            values.text[f] = holders.at(sources.holder[f]).trimmed();
    }
    // The amounts as written; dates and days were checked as values that
    // cannot be stored.
    values.text[F::Days] = table.fieldText(sources.stored[F::Days]).trimmed();
    for (const auto &[f, number] :
         {std::pair{F::Days, amounts.days}, std::pair{F::Daily, amounts.daily}, std::pair{F::Monthly, amounts.monthly},
          std::pair{F::Benefits, amounts.benefits}, std::pair{F::Insurable, amounts.insurable}}) {
        if (sources.numeric[f])
            values.number[f] = number;
        else
            values.text[f] = table.fieldText(sources.stored[f]).trimmed();
    }
    for (const RecordWarning &w : employee_record_warnings(values, m_jalaliYear))
        run.rowWarnings.append(
            {row, sources.noteName[w.which], sources.noteDescr[w.which], w.text, w.reason, w.detail, {}});
}

// The workshop's texts of the header. A value too long for its field would
// reach the Organization cut short; the user must shorten it in the workshop
// editor instead. Errors: AppError naming the value.
void InsurancePairWriter::setSiteTexts(DbfTable &header, const Site &site)
{
    auto setSiteText = [&header](const QString &field, const QString &value, const QString &label) {
        try {
            header.setField(field, value);
        } catch (const DbfFieldError &e) {
            throw AppError(label + u" کارگاه بيش از "_s + QString::number(e.width()) +
                           u" حرف است ، آن را در مشخصات کارگاه کوتاه کنيد"_s);
        }
    };
    setSiteText(u"DSK_ID"_s, site.bime_no, u"کد بيمه"_s);
    setSiteText(u"DSK_NAME"_s, TStoM::wintodos(TDM::kcorrect(site.site_name)), u"نام"_s);
    setSiteText(u"DSK_FARM"_s, TStoM::wintodos(TDM::kcorrect(site.farm)), u"نام کارفرماي"_s);
    setSiteText(u"DSK_ADRS"_s, TStoM::wintodos(TDM::kcorrect(site.addr)), u"نشاني"_s);
}

// The workshop's own values are checked once, before any row is read.
QString InsurancePairWriter::siteProblem(const QString &workerPath, const QString &headerPath, const Site &site)
{
    // A workshop saved before its texts were checked is refused here, never
    // written with a control character or a "?".
    const std::pair<QString, QString> texts[] = {{u"bime_no"_s, latinDigits(site.bime_no).trimmed()},
                                                 {u"site_name"_s, TDM::kcorrect(site.site_name)},
                                                 {u"farm"_s, TDM::kcorrect(site.farm)},
                                                 {u"addr"_s, TDM::kcorrect(site.addr)}};
    for (const auto &[column, value] : texts) {
        if (const QString problem = site_value_problem(column, value); !problem.isEmpty())
            return problem + u" ، آن را در مشخصات کارگاه درست کنيد"_s;
    }
    DbfTable workers;
    workers.open(QFileInfo(workerPath).absolutePath(), kWorker, true);
    const int id = workers.fieldIndex(u"DSW_ID"_s);
    if (id >= 0 && site.bime_no.size() > workers.fields().at(id).width)
        return u"کد بيمه کارگاه بيش از "_s + QString::number(workers.fields().at(id).width) +
               u" حرف است ، آن را در مشخصات کارگاه کوتاه کنيد"_s;
    DbfTable header;
    header.open(QFileInfo(headerPath).absolutePath(), kHeader);
    header.append();
    try {
        setSiteTexts(header, site);
    } catch (const AppError &e) {
        return e.message();
    }
    return {}; // the record was never posted: the copy stays empty
}

void InsurancePairWriter::writeHeader(const QString &path, const InsuranceSettings &s, const Site &site,
                                      const Totals &totals)
{
    DbfTable header;
    header.open(QFileInfo(path).absolutePath(), kHeader);
    header.append();
    setSiteTexts(header, site);
    header.setField(u"DSK_KIND"_s, QString::number(s.list_kind + 1));
    header.setField(u"DSK_YY"_s, s.ym.mid(2, 2));
    header.setField(u"DSK_MM"_s, s.ym.mid(4, 2));
    header.setField(u"DSK_LISTNO"_s, TDM::add_zero(s.listno, 2, u'0', u'b'));
    header.setNumber(u"DSK_NUM"_s, totals.records);
    header.setNumber(u"DSK_TDD"_s, totals.days);
    header.setNumber(u"DSK_TROOZ"_s, totals.daily);
    header.setNumber(u"DSK_TMAH"_s, totals.monthly);
    header.setNumber(u"DSK_TMASH"_s, totals.insurable);
    header.setNumber(u"DSK_TMAZ"_s, totals.benefits);
    header.setNumber(u"DSK_TTOTL"_s, totals.total);
    header.setNumber(u"DSK_TBIME"_s, totals.employee);
    if (header.hasField(u"DSK_TKOSO"_s))
        header.setNumber(u"DSK_TKOSO"_s, totals.employer);
    header.setNumber(u"DSK_BIC"_s, totals.unemployment);
    header.setNumber(u"DSK_RATE"_s, 30);
    if (header.hasField(u"DSK_TBIM20"_s))
        header.setNumber(u"DSK_TBIM20"_s, totals.employer);
    if (header.hasField(u"DSK_INC"_s))
        header.setNumber(u"DSK_INC"_s, totals.seniority);
    if (header.hasField(u"DSK_SPOUSE"_s))
        header.setNumber(u"DSK_SPOUSE"_s, totals.marriage);
    header.post();
    header.finish();
}
