/*
 * Works in two stages: a picked path is turned into the two tables' paths, then the opened tables
 * are summed and checked. Amounts travel as integers scaled by 10,000, so sums compare with the
 * header exactly, with no floating-point error. The column and decoded-field lists are shared
 * tables that drive titles, required fields and text decoding alike, so an edit there changes more
 * than the grid. The walks over the employee table move its current record, and field reads refer
 * to that record; a walk that finishes puts the table back on its first record.
 */
#include "insurance/insurancefile.h"

#include "base/apperror.h"
#include "data/money.h"
#include "dbase/dbftable.h"
#include "insurance/insurancechecks.h"
#include "persian/stom.h"
#include "workbook/dskdate.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// The file of that name in the folder, whatever the case of its letters (the
// pair may come as DSKWOR00.DBF from another program); empty when none.
QString findFile(const QDir &dir, const QString &name)
{
    if (QFileInfo(dir.filePath(name)).isFile())
        return dir.filePath(name);
    // Reached when the exact spelling is absent, which matters on file systems that tell case
    // apart. Hidden files are listed too, since they can be opened just the same.
    for (const QString &n : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(n);
    }
    return {};
}

// The arguments come from wholeOf, which divides by 10,000, so they stay below about 9.3e14 and a
// double holds them exactly.
QString withSeparators(qint64 whole)
{
    return formatRials(double(whole));
}

// The value rounded to a whole number for the labels: half away from zero.
qint64 wholeOf(qint64 fixed4)
{
    // Rounding works on the magnitude because integer division cuts toward zero: 15000 (1.5)
    // becomes 20000 / 10000 = 2, and -15000 becomes -2. 14999 gives 19999 / 10000 = 1.
    const qint64 magnitude = (fixed4 < 0 ? -fixed4 : fixed4) + 5000;
    return (fixed4 < 0 ? -1 : 1) * (magnitude / 10000);
}

void requireField(const DbfTable &table, const QString &field)
{
    if (!table.hasField(field))
        throw AppError(u"فيلد %1 در جدول %2 وجود ندارد"_s.arg(field, QFileInfo(table.path()).fileName()));
}

} // namespace

// Derives both names from the suffix of the picked one, so picking either file gives the same
// pair. Failures are reported in the result, not thrown; the fields filled before the problem stay
// filled. Nothing is opened here.
InsurancePair find_insurance_pair(const QString &picked)
{
    InsurancePair pair;
    const QFileInfo info(picked);
    // Both separators count, so "C:\data/dskkar05.dbf" splits at the last of either kind. With
    // neither present the result is -1 and there is no folder to search for the other file.
    const qsizetype slash = std::max(picked.lastIndexOf(u'/'), picked.lastIndexOf(u'\\'));
    pair.folder = slash < 0 ? QString() : picked.left(slash + 1);
    if (pair.folder.isEmpty()) {
        pair.problem = InsurancePair::Problem::NoFolder;
        pair.message = u"مسیر را انتخاب کنید"_s;
        return pair;
    }
    const QString name = picked.mid(slash + 1);
    // Upper-casing affects only this comparison; the suffix is taken from the name as picked.
    const QString head = name.left(6).toUpper();
    if (head != u"DSKKAR"_s && head != u"DSKWOR"_s) {
        pair.problem = InsurancePair::Problem::NotAPairName;
        pair.message = u"فایل انتخاب شده صحیح نمی باشد"_s;
        return pair;
    }
    pair.suffix = name.mid(6, 2);
    const QDir dir(pair.folder);
    const QString workerName = u"DSKWOR"_s + pair.suffix + u".dbf"_s;
    const QString headerName = u"DSKKAR"_s + pair.suffix + u".dbf"_s;
    pair.workerPath = findFile(dir, workerName);
    pair.headerPath = findFile(dir, headerName);
    // When both files are absent, the employee file is the one reported.
    if (pair.workerPath.isEmpty()) {
        pair.problem = InsurancePair::Problem::WorkerMissing;
        pair.message = u"فایل "_s + workerName + u" در مسیر وجود ندارد "_s;
    } else if (pair.headerPath.isEmpty()) {
        pair.problem = InsurancePair::Problem::HeaderMissing;
        pair.message = u"فایل "_s + headerName + u" در مسیر وجود ندارد "_s;
    }
    return pair;
}

// Reads digit by digit, gathering the whole part and up to four decimals separately. "1.5" gives
// whole 1 and fraction 5, padded to 5000, so 15000; "1.23456" gives 12345 plus a round-up from the
// 6, so 12346. Grouping commas, inner blanks and exponents are refused.
std::optional<qint64> amount4(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    qsizetype i = 0;
    const bool negative = t.startsWith(u'-');
    if (negative || t.startsWith(u'+'))
        i = 1;
    qint64 whole = 0, fraction = 0;
    int places = 0, digits = 0;
    bool point = false, roundUp = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        // Only the first point is accepted; a second one falls through to the digit test and makes
        // the text no number.
        if (c == u'.' && !point) {
            point = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return std::nullopt;
        ++digits;
        const int d = c.digitValue();
        if (!point) {
            if (whole > (std::numeric_limits<qint64>::max() / 10 - 10) / 10000)
                return std::nullopt;
            whole = whole * 10 + d;
        } else if (places < 4) {
            fraction = fraction * 10 + d;
            // The fifth decimal alone decides the rounding. The increment moves places past 4, so
            // later digits are checked for being digits but change nothing.
            ++places;
        } else if (places++ == 4) {
            roundUp = d >= 5;
        }
    }
    // Catches a lone sign or point; ".5" and "5." pass, as each has a digit.
    if (digits == 0)
        return std::nullopt;
    // Scales a short fraction to four places: "0.25" holds 25 after two places and becomes 2500.
    for (int p = std::min(places, 4); p < 4; ++p)
        fraction *= 10;
    // The sign goes on last, so the round-up moves away from zero on both sides: "-0.00005" gives
    // -1. A carry needs no special case, since 9999 + 1 is simply one whole.
    const qint64 magnitude = whole * 10000 + fraction + (roundUp ? 1 : 0);
    return negative ? -magnitude : magnitude;
}

// Reads whichever record the table stands on, so the caller must position it first. The message
// adds 1 because records are addressed from 0.
qint64 field_amount4(const DbfTable &table, const QString &field)
{
    const QString text = table.fieldText(field).trimmed();
    const std::optional<qint64> v = amount4(text);
    if (!v)
        throw AppError(u"مقدار \"%1\" در فيلد %2 رکورد %3 فايل %4 عدد نيست"_s.arg(text, field)
                           .arg(table.recNo() + 1)
                           .arg(QFileInfo(table.path()).fileName()));
    return *v;
}

// The source names are upper case because worker_field_title compares them with an upper-cased
// name. The list is built once and returned by reference, so pointers to its entries stay valid.
const QList<DecodedField> &worker_decoded_fields()
{
    static const QList<DecodedField> fields = {
        {u"f_name"_s, 30, u"DSW_FNAME"_s}, {u"l_name"_s, 30, u"DSW_LNAME"_s}, {u"id_place"_s, 30, u"DSW_IDPLC"_s},
        {u"ocp"_s, 50, u"DSW_OCP"_s},      {u"sex"_s, 10, u"DSW_SEX"_s},      {u"nat"_s, 20, u"DSW_NAT"_s},
        {u"d_name"_s, 30, u"DSW_DNAME"_s},
    };
    return fields;
}

const QList<DecodedField> &header_decoded_fields()
{
    static const QList<DecodedField> fields = {
        {u"name"_s, 50, u"DSK_NAME"_s}, {u"farm"_s, 50, u"DSK_FARM"_s}, {u"addres"_s, 100, u"DSK_ADRS"_s}};
    return fields;
}

// The order is the column order. The printout also takes its known employee fields from here:
// those named DSW_ or PER_, with Amount columns filled with 0 when the file lacks them.
const QList<InsuranceColumn> &worker_columns()
{
    using K = InsuranceColumn::Kind;
    static const QList<InsuranceColumn> columns = {
        {u"شماره کارگاه"_s, u"DSW_ID"_s, K::Code},
        {u"سال"_s, u"DSW_YY"_s, K::Code},
        {u"ماه"_s, u"DSW_MM"_s, K::Code},
        {u"شماره بيمه"_s, u"DSW_ID1"_s, K::Code},
        {u"شماره ليست"_s, u"DSW_LISTNO"_s, K::Code},
        {u"نام"_s, u"f_name"_s, K::Text},
        {u"نام خانوادگي"_s, u"l_name"_s, K::Text},
        {u"نام پدر"_s, u"d_name"_s, K::Text},
        {u"شماره شناسنامه"_s, u"DSW_IDNO"_s, K::Code},
        {u"محل صدور"_s, u"id_place"_s, K::Text},
        {u"تاريخ صدور"_s, u"DSW_IDATE"_s, K::Code},
        {u"تاريخ تولد"_s, u"DSW_BDATE"_s, K::Code},
        {u"جنسيت"_s, u"sex"_s, K::Text},
        {u"مليت"_s, u"nat"_s, K::Text},
        {u"شغل"_s, u"ocp"_s, K::Text},
        {u"آغاز بکار"_s, u"DSW_SDATE"_s, K::Code},
        {u"ترک کار"_s, u"DSW_EDATE"_s, K::Code},
        {u"کارکرد"_s, u"DSW_DD"_s, K::Code},
        {u"دستمزد روزانه"_s, u"DSW_ROOZ"_s, K::Amount, true},
        {u"دستمزد ماه"_s, u"DSW_MAH"_s, K::Amount, true},
        {u"مزاياي مشمول"_s, u"DSW_MAZ"_s, K::Amount, true},
        {u"جمع مشمول"_s, u"DSW_MASH"_s, K::Amount, true},
        {u"جمع مشمول و غير مشمول"_s, u"DSW_TOTL"_s, K::Amount, true},
        {u"بيمه سهم کارگر"_s, u"DSW_BIME"_s, K::Amount, true},
        {u"نرخ"_s, u"DSW_PRATE"_s, K::Amount},
        {u"کسورات"_s, u"DSW_KOSO"_s, K::Amount, true},
        {u"کدملي"_s, u"PER_NATCOD"_s, K::Code},
        {u"کد شغل"_s, u"DSW_JOB"_s, K::Code},
        {u"20% بيمه"_s, u"DSW_BIME20"_s, K::Amount, true},
        {u"پایه سنوات"_s, u"DSW_INC"_s, K::Amount, true},
        {u"حق تاهل"_s, u"DSW_SPOUSE"_s, K::Amount, true},
    };
    return columns;
}

// The displayFormat flag does double duty: require_insurance_fields demands each flagged field
// except DSK_INC and DSK_SPOUSE. Flagging a new column therefore makes files without it fail to
// load.
const QList<InsuranceColumn> &header_columns()
{
    using K = InsuranceColumn::Kind;
    static const QList<InsuranceColumn> columns = {
        {u"کد کارگاه"_s, u"DSK_ID"_s, K::Code},
        {u"نام"_s, u"name"_s, K::Text},
        {u"مدير"_s, u"farm"_s, K::Text},
        {u"آدرس"_s, u"addres"_s, K::Text},
        {u"نوع لیست"_s, u"DSK_KIND"_s, K::Code},
        {u"سال"_s, u"DSK_YY"_s, K::Code},
        {u"ماه"_s, u"DSK_MM"_s, K::Code},
        {u"شماره ليست"_s, u"DSK_LISTNO"_s, K::Code},
        {u"ديسکت"_s, u"DSK_DISC"_s, K::Code},
        {u"تعداد"_s, u"DSK_NUM"_s, K::Code},
        {u"جمع کارکرد"_s, u"DSK_TDD"_s, K::Code},
        {u"جمع دستمزد روز"_s, u"DSK_TROOZ"_s, K::Amount, true},
        {u"جمع دستمزد ماه"_s, u"DSK_TMAH"_s, K::Amount, true},
        {u"جمع مزاياي مشمول"_s, u"DSK_TMAZ"_s, K::Amount, true},
        {u"جمع مشمول"_s, u"DSK_TMASH"_s, K::Amount, true},
        {u"جمع مشمول و غير مشمول"_s, u"DSK_TTOTL"_s, K::Amount, true},
        {u"جمع بيمه"_s, u"DSK_TBIME"_s, K::Amount, true},
        {u"20% بیمه"_s, u"DSK_TKOSO"_s, K::Amount},
        {u"بیمه بیکاری"_s, u"DSK_BIC"_s, K::Amount, true},
        {u"نرخ حق بیمه"_s, u"DSK_RATE"_s, K::Amount},
        {u"نرخ پورسانتاژ"_s, u"DSK_PRATE"_s, K::Amount},
        {u"پایه سنوات"_s, u"DSK_INC"_s, K::Amount, true},
        {u"حق تاهل"_s, u"DSK_SPOUSE"_s, K::Amount, true},
        {u"ردیف پیمان"_s, u"MON_PYM"_s, K::Code},
    };
    return columns;
}

// Accepts both a file field and a decoded name, in any case. An unknown field gives an empty
// title.
QString worker_field_title(const QString &field)
{
    const QString upper = field.toUpper();
    for (const DecodedField &d : worker_decoded_fields()) {
        // The grid lists decoded fields under their decoded names, so DSW_FNAME is looked up again
        // as f_name. The recursion stops there, because no decoded name is itself a source.
        if (d.source == upper)
            return worker_field_title(d.name);
    }
    for (const InsuranceColumn &c : worker_columns()) {
        if (c.field.compare(field, Qt::CaseInsensitive) == 0)
            return c.title;
    }
    return {};
}

// The count and days skip the grouping, so 1200 days print without a separator. Rounding is for
// display only and leaves the sum as it was.
QString InsuranceTotal::text() const
{
    if (wholeNumber)
        return prefix + QString::number(wholeOf(sum));
    return prefix + withSeparators(wholeOf(sum));
}

// An uncompared label does not count against the result, so labels that have not been loaded yet
// also give true.
bool InsuranceFileTotals::allEqual() const
{
    return std::none_of(labels.cbegin(), labels.cend(),
                        [](const InsuranceTotal &t) { return t.state == InsuranceTotal::State::Differs; });
}

// The order must match the enum in insurance_file_totals, which addresses the labels by position.
// An empty header field marks a sum that is never compared.
QList<InsuranceTotal> initial_insurance_totals()
{
    auto label = [](const QString &caption, const QString &prefix, const QString &header, bool whole = false) {
        InsuranceTotal t;
        t.caption = caption;
        t.prefix = prefix;
        t.headerField = header;
        t.wholeNumber = whole;
        return t;
    };
    return {
        label(u"تعداد"_s, u"تعداد : "_s, u"DSK_NUM"_s, true),
        label(u"جمع کارکرد"_s, u"جمع کارکرد : "_s, u"DSK_TDD"_s, true),
        label(u"جمع دستمزد ماه"_s, u"جمع دستمزد ماه : "_s, u"DSK_TMAH"_s),
        label(u"جمع مزایا"_s, u"جمع مزایا : "_s, u"DSK_TMAZ"_s),
        label(u"جمع مشمول"_s, u"جمع مشمول : "_s, u"DSK_TMASH"_s),
        label(u"جمع مشمول و غیر مشمول"_s, u"جمع مشمول و غیر مشمول : "_s, u"DSK_TTOTL"_s),
        label(u"جمع بیمه"_s, u"جمع بیمه : "_s, u"DSK_TBIME"_s),
        label(u"جمع کسور"_s, u"جمع کسور : "_s, {}),
        label(u"جمع دستمزد روزانه"_s, u"جمع دستمزد روزانه : "_s, u"DSK_TROOZ"_s),
        label(u"پایه سنوات"_s, u"جمع سنوات : "_s, u"DSK_INC"_s),
        label(u"حق تاهل"_s, u"جمع تاهل : "_s, u"DSK_SPOUSE"_s),
    };
}

// Stops at the first absent field, before any record is read. The seven names listed are those
// insurance_file_totals reads without asking whether they exist.
void require_insurance_fields(const DbfTable &worker, const DbfTable &header)
{
    for (const QString &f :
         {u"DSW_DD"_s, u"DSW_MAH"_s, u"DSW_MAZ"_s, u"DSW_MASH"_s, u"DSW_TOTL"_s, u"DSW_BIME"_s, u"DSW_ROOZ"_s})
        requireField(worker, f);
    for (const DecodedField &d : worker_decoded_fields())
        requireField(worker, d.source);
    for (const DecodedField &d : header_decoded_fields())
        requireField(header, d.source);
    for (const InsuranceColumn &c : header_columns()) {
        // The two exceptions may be absent from a header; their labels then stay uncompared.
        if (c.displayFormat && c.field != u"DSK_INC"_s && c.field != u"DSK_SPOUSE"_s)
            requireField(header, c.field);
    }
}

// Makes one pass over the employee table, then compares. A bad value in a record that is not
// deleted throws at once, leaving the table on that record, and no partial totals are returned.
InsuranceFileTotals insurance_file_totals(DbfTable &worker, DbfTable &header)
{
    require_insurance_fields(worker, header);
    InsuranceFileTotals out;
    out.labels = initial_insurance_totals();
    // Positions in the label list, in the order initial_insurance_totals builds it.
    enum { Count, Days, Mah, Maz, Mash, Totl, Bime, Koso, Rooz, Inc, Spouse };
    const bool hasKoso = worker.hasField(u"DSW_KOSO"_s), hasInc = worker.hasField(u"DSW_INC"_s),
               hasSpouse = worker.hasField(u"DSW_SPOUSE"_s);
    QList<InsuranceTotal> &l = out.labels;
    for (int r = 0; r < worker.recordCount(); ++r) {
        worker.go(r);
        if (worker.isDeleted())
            continue;
        ++out.records;
        // The days are whole: a fraction in the file is cut, as an integer field reads.
        const qint64 days = field_amount4(worker, u"DSW_DD"_s) / 10000;
        // Scaled back up after the cut so the days share the scale of the other sums: "29.5" reads
        // 295000, is cut to 29 and adds 290000.
        l[Days].sum += days * 10000;
        l[Mah].sum += field_amount4(worker, u"DSW_MAH"_s);
        l[Maz].sum += field_amount4(worker, u"DSW_MAZ"_s);
        l[Mash].sum += field_amount4(worker, u"DSW_MASH"_s);
        l[Totl].sum += field_amount4(worker, u"DSW_TOTL"_s);
        l[Bime].sum += field_amount4(worker, u"DSW_BIME"_s);
        l[Rooz].sum += field_amount4(worker, u"DSW_ROOZ"_s);
        if (hasKoso)
            l[Koso].sum += field_amount4(worker, u"DSW_KOSO"_s);
        if (hasSpouse)
            l[Spouse].sum += field_amount4(worker, u"DSW_SPOUSE"_s);
        // DSW_INC is multiplied by the days worked. The days are unscaled here, so the product
        // keeps four decimals: 30 days at 1000 give 30 * 10000000 = 300000000, which is 30,000.
        if (hasInc)
            l[Inc].sum += days * field_amount4(worker, u"DSW_INC"_s);
    }
    if (worker.recordCount() > 0)
        worker.go(0);
    // Scaled like the amounts, so 12 records give 120000 and equal a DSK_NUM of "12".
    l[Count].sum = qint64(out.records) * 10000;

    const bool headerRecord = header.recordCount() > 0;
    if (headerRecord)
        header.go(0);
    for (InsuranceTotal &t : l) {
        if (t.headerField.isEmpty() || !header.hasField(t.headerField))
            continue; // the deductions, and an optional field the header lacks: uncoloured
        if (headerRecord)
            t.header = field_amount4(header, t.headerField);
        // The match is exact to four decimals. A sum of 100.4 differs from a header value of 100
        // although both would print as 100. A header table with no record makes each compared
        // label differ.
        t.state = t.header && *t.header == t.sum ? InsuranceTotal::State::Equal : InsuranceTotal::State::Differs;
    }
    return out;
}

// Takes either the decoded name or its source, so "sex" and "DSW_SEX" give the same text. Both
// lists are searched whichever table is passed.
QString insurance_field_text(const DbfTable &table, const QString &field)
{
    for (const auto *list : {&worker_decoded_fields(), &header_decoded_fields()}) {
        for (const DecodedField &d : *list) {
            if (d.name.compare(field, Qt::CaseInsensitive) == 0 || d.source.compare(field, Qt::CaseInsensitive) == 0)
                return TStoM::dostowin(table.fieldText(d.source)).trimmed();
        }
    }
    return table.fieldText(field);
}

// Gathers each remaining record's texts and passes them to the shared per-record checks. The year
// is fetched once, so the whole file is judged against the same one.
QList<InsuranceNote> insurance_file_warnings(DbfTable &worker)
{
    QList<InsuranceNote> notes;
    const int year = current_jalali_year();
    const bool hasId1 = worker.hasField(u"DSW_ID1"_s);
    for (int r = 0; r < worker.recordCount(); ++r) {
        worker.go(r);
        if (worker.isDeleted())
            continue;
        RecordValues values;
        for (int f = 0; f < RecordValues::Count; ++f) {
            const QString &field = RecordValues::names()[f];
            // A field the file lacks keeps its default text instead of being read.
            if (worker.hasField(field))
                values.text[f] = insurance_field_text(worker, field).trimmed();
        }
        const QString id1 = hasId1 ? worker.fieldText(u"DSW_ID1"_s).trimmed() : QString();
        // The number is the record's position in the file, deleted ones included: with record 3
        // deleted, the next is still 4.
        for (const RecordWarning &w : employee_record_warnings(values, year))
            notes.append({r + 1, w.field, worker_field_title(w.field), w.text, w.reason, w.detail, id1});
    }
    if (worker.recordCount() > 0)
        worker.go(0);
    return notes;
}
