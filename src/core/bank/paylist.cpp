/*
 * Reads the payroll sheets of one or several workshops into a single in-memory dataset for the
 * list and payslip reports. The table in fields() drives it: its order is the column order, its
 * names find the mapped sheet columns, and its kinds decide how a cell is tested. A form's
 * settings go from load_settings through check, which also saves them, to fill_pay_list. That last
 * step gathers the faults of all rows before throwing, so a dataset is returned only when every
 * row read was good.
 */
#include "bank/paylist.h"

#include "base/apperror.h"
#include "data/mappingstore.h"
#include "data/messages.h"
#include "data/progress.h"
#include "data/sitestore.h"
#include "data/tdm.h"
#include "persian/behroof.h"
#include "report/report.h"
#include "sheets/workbookreader.h"
#include "workbook/readingsteps.h"

#include <QLocale>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// A cell's text as a number, as the workbook wrote it; false when it is none
// (an empty cell included).
bool readNumber(const QString &cell, double &value)
{
    QLocale c = QLocale::c();
    // With group separators rejected, "1500.5" is a number but "1,500" is not, so a comma cannot
    // silently change an amount.
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    value = c.toDouble(cell.trimmed(), &ok);
    // QLocale also accepts "inf" and "nan" as doubles; neither can be an amount.
    return ok && std::isfinite(value);
}

// The workbook fields read per row, with their parsed columns (-1: read
// through the address, which names bad letters; -2: no letters, empty text).
struct Column {
    const PayField *field;
    QString letters;
    int column = -2;
};

} // namespace

PayList::PayList(TDM &dm) : m_dm(dm) {}

const QList<PayField> &PayList::fields()
{
    using K = PayField::Kind;
    // Values are matched to these fields by position. YY, MM and the derived six must therefore
    // stay last, in the order fill_pay_list and appendDerived add them. Names are compared
    // exactly, so the small last letter of JAMEKOSOr has to be the same wherever it is looked up.
    static const QList<PayField> all = {
        {u"EMP_NO"_s, u"شماره پرسنلي"_s, K::Text, 10},
        {u"BANK_ACC"_s, u"حساب"_s, K::Text, 30},
        {u"BANK_KART"_s, u"شماره کارت"_s, K::Text, 30},
        {u"DSW_FNAME"_s, u"نام"_s, K::Text, 30},
        {u"DSW_LNAME"_s, u"نام خانوادگي"_s, K::Text, 30},
        {u"DSW_DNAME"_s, u"نام  پدر"_s, K::Text, 30},
        {u"DSW_IDNO"_s, u"شماره شناسنامه"_s, K::Text, 20},
        {u"PER_NATCOD"_s, u"کد ملي"_s, K::Text, 10},
        {u"NET_AMT"_s, u"مبلغ خالص"_s, K::Number},
        {u"DSW_ID1"_s, u"شماره بيمه"_s, K::Text, 10},
        {u"DSW_OCP"_s, u"شغل"_s, K::Text, 30},
        {u"DSW_DD"_s, u"کارکرد"_s, K::Whole},
        {u"EZAFESAAT"_s, u"ساعات اضافه کاري"_s, K::Number},
        {u"SABET"_s, u"حق ثابت"_s, K::Number},
        {u"JAZB"_s, u"حق جذب"_s, K::Number},
        {u"MASKAN"_s, u"حق مسکن"_s, K::Number},
        {u"KHAROBAR"_s, u"حق خواروبار"_s, K::Number},
        {u"EZAFEKARY"_s, u"حق اضافه کار"_s, K::Number},
        {u"TATILKARY"_s, u"حق تعطيل کاري"_s, K::Number},
        {u"NOBATKAR"_s, u"حق نوبتکاري"_s, K::Number},
        {u"SHABKARY"_s, u"حق شبکاري"_s, K::Number},
        {u"PADASH"_s, u"پاداش"_s, K::Number},
        {u"OLAD"_s, u"حق اولاد"_s, K::Number},
        {u"BON"_s, u"بن کارگري"_s, K::Number},
        {u"MAMORIAT"_s, u"حق ماموريت"_s, K::Number},
        {u"SAYERPAY"_s, u"ساير اضافات"_s, K::Number},
        {u"MASOLIAT"_s, u"حق مسئوليت"_s, K::Number},
        {u"JAMEDARAMAD"_s, u"جمع درآمد"_s, K::Number},
        {u"DSW_MASH"_s, u"مشمول بيمه"_s, K::Number},
        {u"DSW_BIME20"_s, u"20% بيمه کارفرما"_s, K::Number},
        {u"DSW_BIME3"_s, u"3% بيمه"_s, K::Number},
        {u"DSW_BIME"_s, u"بيمه کارگر"_s, K::Number},
        {u"MALIAT_MASHMOL"_s, u"مشمول ماليات"_s, K::Number},
        {u"MALIAT"_s, u"ماليات"_s, K::Number},
        {u"MOSAEDE"_s, u"مساعده"_s, K::Number},
        {u"VAM"_s, u"وام"_s, K::Number},
        {u"BIMETAKMILI"_s, u"بيمه تکميلي"_s, K::Number},
        {u"KOSORMORAFARREGE"_s, u"کسور متفرقه"_s, K::Number},
        {u"SEPORDE"_s, u"سپرده صندوق"_s, K::Number},
        {u"JAMEKOSOr"_s, u"جمع کسور"_s, K::Number},
        {u"NORAKHASI"_s, u"مرخصي"_s, K::Number},
        {u"MANDE_MORAKHASI"_s, u"مانده مرخصي"_s, K::Number},
        {u"YY"_s, u"سال"_s, K::Text, 4},
        {u"MM"_s, u"ماه"_s, K::Text, 20},
        {u"site_name"_s, u"نام کارگاه"_s, K::Derived},
        {u"farm"_s, u"نام کارفرما"_s, K::Derived},
        {u"OTHER_EARN"_s, u"ساير درآمدها"_s, K::Derived},
        {u"OTHER_DED"_s, u"ساير کسورات"_s, K::Derived},
        {u"LIST_OTHER_EARN"_s, u"ساير مزايا"_s, K::Derived},
        {u"LIST_OTHER_DED"_s, u"ساير کسور"_s, K::Derived},
    };
    return all;
}

// Each name must be spelled as in fields(): an unknown one counts as 0 in restOf, and its amount
// would move into the "other" line.
const QStringList &PayList::slipEarnings()
{
    static const QStringList names{u"SABET"_s,     u"MASKAN"_s,   u"KHAROBAR"_s, u"OLAD"_s,     u"EZAFEKARY"_s,
                                   u"TATILKARY"_s, u"NOBATKAR"_s, u"SHABKARY"_s, u"MAMORIAT"_s, u"BON"_s,
                                   u"JAZB"_s,      u"MASOLIAT"_s, u"PADASH"_s,   u"SAYERPAY"_s};
    return names;
}

const QStringList &PayList::slipDeductions()
{
    static const QStringList names{u"DSW_BIME"_s,    u"MALIAT"_s,           u"MOSAEDE"_s, u"VAM"_s,
                                   u"BIMETAKMILI"_s, u"KOSORMORAFARREGE"_s, u"SEPORDE"_s};
    return names;
}

// Five of the fourteen payslip earnings; the nine others, MAMORIAT or BON for instance, end up in
// LIST_OTHER_EARN.
const QStringList &PayList::listEarnings()
{
    static const QStringList names{u"SABET"_s, u"MASKAN"_s, u"KHAROBAR"_s, u"OLAD"_s, u"EZAFEKARY"_s};
    return names;
}

const QStringList &PayList::listDeductions()
{
    static const QStringList names{u"DSW_BIME"_s, u"MALIAT"_s};
    return names;
}

namespace {

// What the workbook's total holds beyond the lines printed, in whole rials as
// they print: the rounded total less the rounded lines.
double restOf(const QList<PayField> &all, const QVariantList &values, const QString &total, const QStringList &lines)
{
    // values is shorter than all while the derived fields are still to come, hence the two bounds.
    // A name not found counts as 0.
    auto printed = [&](const QString &name) {
        for (qsizetype i = 0; i < all.size() && i < values.size(); ++i) {
            if (all.at(i).name == name)
                return std::round(values.at(i).toDouble());
        }
        return 0.0;
    };
    // Rounding before subtracting keeps the printed lines equal to the printed total. With a total
    // of 1000.4 and lines of 300.5 and 299.5, the rest is 1000 - 301 - 300 = 399. Rounding the
    // exact rest of 400.4 would print 400, and the lines would add up to 1001. The rest is
    // negative when the lines exceed the total.
    double rest = printed(total);
    for (const QString &line : lines)
        rest -= printed(line);
    return rest;
}

// The derived fields of one row, after the read ones, YY and MM.
void appendDerived(QVariantList &values, const SiteRow &site)
{
    // Needs the read values in place, at the positions of fields(), because restOf finds them by
    // index. The six results are added in the order of the last six fields.
    const QList<PayField> &all = PayList::fields();
    const double otherEarn = restOf(all, values, u"JAMEDARAMAD"_s, PayList::slipEarnings());
    const double otherDed = restOf(all, values, u"JAMEKOSOr"_s, PayList::slipDeductions());
    const double listEarn = restOf(all, values, u"JAMEDARAMAD"_s, PayList::listEarnings());
    const double listDed = restOf(all, values, u"JAMEKOSOr"_s, PayList::listDeductions());
    values << site.site_name << site.farm << otherEarn << otherDed << listEarn << listDed;
}

} // namespace

QString PayList::templateName(const QString &kind)
{
    return kind == u"fish"_s ? u"fish"_s : u"paylist1"_s;
}

QString PayList::templatePath(const QString &kind) const
{
    // An empty rep_path means the reports folder beside the program.
    const QString folder = m_dm.rep_path.isEmpty() ? m_dm.programPath(u"reports/"_s) : m_dm.rep_path;
    return Report::templatePath(folder, templateName(kind));
}

PayListSettings PayList::load_settings(const QString &sites) const
{
    PayListSettings s;
    s.sites = sites;
    // With no workshop found, only the sites text is filled and the rest keeps its defaults.
    const std::optional<SiteRow> row = first_site(m_dm, sites);
    if (!row)
        return s;
    // Assigns only the SiteWorkbook part, so sites, ym and password are untouched.
    static_cast<SiteWorkbook &>(s) = SiteWorkbook::of(*row);
    // A workshop that has made no list yet is offered the month after the office's last list.
    s.ym = row->ym.trimmed().isEmpty() ? SiteStore(m_dm).proposedYm() : row->ym;
    return s;
}

void PayList::save_settings(const PayListSettings &s) const
{
    SiteStore store(m_dm);
    const std::optional<SiteRow> site = store.find(SiteCode::parse(s.sites));
    if (!site)
        return;
    QVariantMap values{{u"ym"_s, latinDigits(s.ym)}};
    // An empty box is left out of the values instead of being sent as an empty one; ym alone is
    // always sent.
    if (!s.excel_file.isEmpty())
        values.insert(u"excel_file"_s, s.excel_file);
    // toLongLong reads only Latin digits, so the text goes through latinDigits first.
    if (!s.start_no.isEmpty())
        values.insert(u"start_no"_s, latinDigits(s.start_no).toLongLong());
    if (!s.end_no.isEmpty())
        values.insert(u"end_no"_s, latinDigits(s.end_no).toLongLong());
    store.set(site->site_code, values);
}

BankBox PayList::check(const PayListSettings &s) const
{
    if (s.sites.trimmed().isEmpty()) {
        ShowInformation(u"ابتدا کارگاه را انتخاب نماييد"_s);
        return BankBox::Site;
    }
    // Saved before the remaining checks, so what was typed is stored even when one of them then
    // fails.
    save_settings(s);
    if (!mapping_check(m_dm))
        return BankBox::Site;
    const BankBox box = workbook_checks(m_dm, s.sites, s);
    if (box != BankBox::None)
        return box;
    // Only a blank is caught here; the shape of the year and month is tested in fill_pay_list.
    if (s.ym.trimmed().isEmpty()) {
        ShowInformation(u"سال و ماه بايد وارد شود"_s);
        return BankBox::Ym;
    }
    return BankBox::None;
}

std::shared_ptr<MemoryDataset> PayList::fill_pay_list(const PayListSettings &s) const
{
    const QList<PayField> &all = fields();
    QList<ReportField> reportFields;
    for (const PayField &f : all)
        reportFields.append({f.name, f.alias});
    auto out = std::make_shared<MemoryDataset>(u"frxDBDataset1"_s, reportFields);

    // The year and the month's name, the same on every record.
    const QString ym = latinDigits(s.ym).trimmed();
    bool monthOk = false;
    // The fifth and sixth characters are the month: 140311 gives 1403 and 11. 14031 is refused as
    // too short, and 1403/1 because "/1" is no number.
    const int month = ym.mid(4, 2).toInt(&monthOk);
    if (ym.size() < 6 || !monthOk)
        throw AppError(u"سال و ماه درست نيست ، به شکل 1403/11 وارد کنيد : "_s + quotedValue(s.ym));
    const QString yy = ym.left(4);
    // A month outside 1 to 12 has no name, so 140313 gives the year 1403 and an empty MM.
    const QString mm = month >= 1 && month <= 12 ? TBehroof::MonthSham(month) : QString();

    QStringList problems;
    SiteStore sites(m_dm);
    MappingStore mapping(m_dm);
    for (const qint64 code : BankTransfer::siteCodes(s.sites)) {
        const std::optional<SiteRow> site = sites.find(code);
        // A code with no workshop adds no rows and raises no error.
        if (!site)
            continue;
        QList<Column> columns;
        for (const PayField &f : all) {
            // These have no sheet column; their values are added after the read ones.
            if (f.name == u"YY"_s || f.name == u"MM"_s || f.kind == PayField::Derived)
                continue;
            // The pointer stays valid because fields() returns a static list.
            Column c{&f, mapping.columnOf(code, f.name)};
            int ignored = 0;
            if (!c.letters.isEmpty())
                c.column = parseA1(c.letters + u'1', ignored, c.column) ? c.column : -1;
            columns.append(c);
        }
        check_site_rows(m_dm, *site);
        // A typed range that ends before it starts holds no rows, so its workbook is not even
        // opened. A detected end is not known yet and cannot be judged here.
        if (!end_detected(*site) && site->end_no.toInt() < site->start_no.toInt())
            continue;
        const auto reader = readingsteps::open_payroll_sheet(site->excel_file, s.password, site->sheet_index.toInt());
        const SiteRows rows = site_rows(m_dm, *site, reader.get());
        const int start = rows.start, end = rows.end;
        // Both ends are included: rows 5 to 12 make 8.
        progress::stage(u"خواندن رديف هاي کارگاه %1"_s.arg(code), end - start + 1);
        out->reserve(out->rowCount() + (end - start + 1));
        for (int row = start; row <= end; ++row) {
            progress::step(row - start);
            QVariantList values;
            values.reserve(all.size());
            for (const Column &c : columns) {
                // A field with no mapped column gives empty text. That is accepted for a Text
                // field but reported below as blank for a Number or Whole one.
                const QString cell = c.column >= 0    ? cellText(reader->cell(row, c.column))
                                     : c.column == -1 ? reader->cellTextAt(readingsteps::cell_address(c.letters, row))
                                                      : QString();
                const QString where =
                    u"کارگاه %1 ، رديف %2 : %3 (%4)"_s.arg(code).arg(row).arg(c.field->alias, c.field->name);
                if (c.field->kind == PayField::Text) {
                    QString value = cell;
                    // Blanks are trimmed only when the text is too long: an EMP_NO of ten digits
                    // and a trailing space fits after trimming, while a shorter text keeps its
                    // blanks.
                    if (value.size() > c.field->width)
                        value = value.trimmed();
                    if (value.size() > c.field->width)
                        problems << where + u" بيش از %1 حرف است : "_s.arg(c.field->width) + quotedValue(cell);
                    // Added even when too long, since every column must take its place for the
                    // later values to stay in position.
                    values.append(value);
                    continue;
                }
                double number = 0;
                if (!readNumber(cell, number)) {
                    problems << where + (cell.trimmed().isEmpty() ? u" خالي است ، عدد (يا صفر) وارد کنيد"_s
                                                                  : u" عدد نيست : "_s + quotedValue(cell));
                } else if (c.field->kind == PayField::Whole && number != std::floor(number)) {
                    problems << where + u" بايد عدد صحيح باشد : "_s + quotedValue(cell);
                }
                values.append(c.field->kind == PayField::Whole ? QVariant(qint64(number)) : QVariant(number));
            }
            // Follows the order of fields(): the read values, the year and month, then the derived
            // ones.
            values << yy << mm;
            appendDerived(values, *site);
            // problems is shared by all rows and workshops, so after the first fault no more rows
            // are stored. Reading still goes on, to name the remaining faults in the same message.
            if (problems.isEmpty())
                out->appendRow(std::move(values));
        }
    }
    if (!problems.isEmpty())
        throw AppError(rowProblemsMessage(u"ليست حقوق تهيه نشد ، اين رديف ها را در اکسل اصلاح کنيد :"_s, problems));
    return out;
}

std::optional<qint64> PayList::netTotal(const MemoryDataset &data)
{
    const QList<ReportField> fields = data.fields();
    for (int f = 0; f < fields.size(); ++f) {
        if (fields.at(f).name != u"NET_AMT"_s)
            continue;
        double net = 0;
        for (int row = 0; row < data.rowCount(); ++row)
            net += data.value(row, f).toDouble();
        // Rounded once, after the sum: two amounts of 100.4 give 200.8 and so 201, where rounding
        // each would give 200. A dataset with the field but no rows gives 0, not nullopt.
        return std::llround(net);
    }
    return std::nullopt;
}
