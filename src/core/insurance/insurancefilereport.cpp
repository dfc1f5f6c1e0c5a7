/*
 * Copies the employee and header tables into two in-memory datasets and binds them to a report
 * template, with the built-in layout standing in when the folder has none. Each dataset declares
 * its fields first and then appends rows by position, so the two orders must be changed together.
 * Fields a file lacks are added with blank or zero values, which lets one template serve files of
 * differing layouts. The title is edited in the template through a named text item, so a template
 * must be in place before it is set.
 */
#include "insurance/insurancefilereport.h"

#include "base/apperror.h"
#include "data/tdm.h"
#include "dbase/dbftable.h"
#include "insurance/insurancefile.h"
#include "report/missingtemplateerror.h"
#include "report/report.h"
#include "workbook/dskdate.h"

#include <QFileInfo>
#include <type_traits>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kName = u"bime_from_dbf"_s;
const QString kBuiltin = u":/reports/bime_from_dbf.rtpl"_s;
const QString kTitleItem = u"title"_s;
// A "[" that prints as it stands: a placeholder whose expression is the text "[".
const QString kLiteralBracket = u"['[']"_s;

// The fields the printout reads, with the value a file lacking one gives.
// Text fields read blank; amounts and days read 0, so that a sum of them or a
// template's own arithmetic on them never meets a blank.
struct Known {
    QString field;
    bool number;
};

// Takes the employee grid's columns that name file fields; decoded names such as f_name have
// neither prefix and are added by the dataset itself. DSW_DD is a code in the grid but counts as a
// number here, so that it can be summed.
QList<Known> knownWorkerFields()
{
    QList<Known> out;
    for (const InsuranceColumn &c : worker_columns()) {
        if (c.field.startsWith(u"DSW_"_s) || c.field.startsWith(u"PER_"_s))
            out.append({c.field, c.kind == InsuranceColumn::Kind::Amount || c.field == u"DSW_DD"_s});
    }
    // Not a grid column, so it has to be added by hand.
    out.append({u"DSW_BIME3"_s, true});
    return out;
}

// Falls back to the field's own name, so each dataset field has an alias.
QString titleOf(const QList<InsuranceColumn> &columns, const QString &field)
{
    for (const InsuranceColumn &c : columns) {
        if (c.field.compare(field, Qt::CaseInsensitive) == 0)
            return c.title;
    }
    return field;
}

// Decided by the type stored in the file, not by the grid's column kind: an amount kept in a
// character field reaches the layout as text.
bool isNumeric(const DbfTable::Field &f)
{
    return f.type == 'N' || f.type == 'F';
}

// A numeric field of the current record as a number for the layout.
double numberOf(const DbfTable &table, const QString &field)
{
    // Goes through the fixed-point reader, so blank gives 0 and a text that is no number throws. A
    // stored 12345 becomes 1.2345.
    return double(field_amount4(table, field)) / 10000.0;
}

// The fields of a table as a dataset's: the file's own in file order, then the
// known ones it lacks.
struct Columns {
    QList<ReportField> fields;
    QList<DbfTable::Field> fileFields;
    QList<Known> missing;
};

// File fields come first and absent known ones after them, the order rowValues follows. Names are
// upper-cased for the dataset, while fileFields keeps them as the table gives them.
Columns tableColumns(const DbfTable &table, const QList<InsuranceColumn> &titles, const QList<Known> &known)
{
    Columns c;
    c.fileFields = table.fields();
    for (const DbfTable::Field &f : c.fileFields)
        c.fields.append({f.name.toUpper(), titleOf(titles, f.name)});
    for (const Known &k : known) {
        if (!table.hasField(k.field)) {
            c.missing.append(k);
            c.fields.append({k.field, titleOf(titles, k.field)});
        }
    }
    return c;
}

// Gives one value per entry of c.fields, in the same order. The table must already stand on the
// wanted record.
QVariantList rowValues(const DbfTable &table, const Columns &c)
{
    QVariantList row;
    for (const DbfTable::Field &f : c.fileFields) {
        if (isNumeric(f))
            row.append(numberOf(table, f.name));
        else
            row.append(table.fieldText(f.name));
    }
    for (const Known &k : c.missing)
        row.append(k.number ? QVariant(0.0) : QVariant(QString()));
    return row;
}

// A date field as the page shows it, yyyy/mm/dd; a text that is no date of
// the files' forms prints as it stands.
QString printedDate(const DbfTable &table, const QString &field)
{
    if (!table.hasField(field))
        return {};
    const QString raw = table.fieldText(field).trimmed();
    const QString digits = to_dsk_date(raw);
    // Eight characters are split 4-2-2, so 14030501 prints as 1403/05/01. A result of another
    // length falls back to the trimmed original text.
    return digits.size() == 8 ? digits.left(4) + u'/' + digits.mid(4, 2) + u'/' + digits.mid(6, 2) : raw;
}

// What the deductions column shows: DSW_KOSO, else the employer's share.
QString deductionField(const DbfTable &worker)
{
    if (worker.hasField(u"DSW_KOSO"_s))
        return u"DSW_KOSO"_s;
    if (worker.hasField(u"DSW_BIME20"_s))
        return u"DSW_BIME20"_s;
    return {};
}

// Turns "[x]" into "['[']x]", so the typed text is not evaluated as an expression. The closing
// bracket needs no change once no opening one precedes it.
QString escapedTitle(const QString &title)
{
    QString out = title;
    return out.replace(u'[', kLiteralBracket);
}

// The title's item in a template, const or not.
template <typename Template,
          typename Item = std::conditional_t<std::is_const_v<Template>, const ReportItem, ReportItem>>
Item *titleItem(Template &t)
{
    // The first text item of that name wins. The pointer leads into the template itself, so
    // writing through it changes the report, and it lasts only while the bands and their items
    // stay put.
    for (auto &band : t.bands) {
        for (auto &item : band.items) {
            if (item.type == ReportItemType::Text && item.name == kTitleItem)
                return &item;
        }
    }
    return nullptr;
}

} // namespace

// Builds the rows in the field order declared at the top: file fields, absent known fields,
// decoded texts, then the six calculated ones. A new field needs its append at the same place in
// the loop, or later values land under the wrong names.
std::shared_ptr<MemoryDataset> insurance_worker_dataset(DbfTable &worker)
{
    const Columns c = tableColumns(worker, worker_columns(), knownWorkerFields());
    QList<ReportField> fields = c.fields;
    for (const DecodedField &d : worker_decoded_fields())
        fields.append({d.name, titleOf(worker_columns(), d.name)});
    fields.append({u"deduction"_s, u"کسور"_s});
    fields.append({u"net"_s, u"خالص"_s});
    fields.append({u"male"_s, u"تعداد مرد"_s});
    fields.append({u"female"_s, u"تعداد زن"_s});
    fields.append({u"start_date"_s, u"تاريخ آغاز بکار"_s});
    fields.append({u"end_date"_s, u"تاريخ ترک کار"_s});

    const QString deduction = deductionField(worker);
    const bool hasKoso = worker.hasField(u"DSW_KOSO"_s), hasTotl = worker.hasField(u"DSW_TOTL"_s);
    auto ds = std::make_shared<MemoryDataset>(u"frxDBDataset1"_s, fields);
    ds->reserve(worker.recordCount());
    for (int r = 0; r < worker.recordCount(); ++r) {
        worker.go(r);
        // Skipped before conversion, so a bad number in a deleted record does not stop the
        // printout.
        if (worker.isDeleted())
            continue;
        QVariantList row = rowValues(worker, c);
        for (const DecodedField &d : worker_decoded_fields())
            row.append(worker.hasField(d.source) ? insurance_field_text(worker, d.name) : QString());
        row.append(deduction.isEmpty() ? QVariant(QString()) : QVariant(numberOf(worker, deduction)));
        const double total = hasTotl ? numberOf(worker, u"DSW_TOTL"_s) : 0.0;
        // With DSW_TOTL 1000 and DSW_KOSO 70 this is 930. With only a DSW_BIME20 of 200, the
        // deduction column shows 200 and net stays 1000.
        row.append(total - (hasKoso ? numberOf(worker, u"DSW_KOSO"_s) : 0.0));
        const QString sex =
            worker.hasField(u"DSW_SEX"_s) ? insurance_field_text(worker, u"sex"_s).trimmed() : QString();
        // A sex text that is neither word gives 0 in both columns, so the two counts can add up to
        // less than the number of rows.
        row.append(sex == u"مرد"_s ? 1.0 : 0.0);
        row.append(sex == u"زن"_s ? 1.0 : 0.0);
        row.append(printedDate(worker, u"DSW_SDATE"_s));
        row.append(printedDate(worker, u"DSW_EDATE"_s));
        ds->appendRow(row);
    }
    if (worker.recordCount() > 0)
        worker.go(0);
    return ds;
}

// Only the employee table's field list is consulted, so its current record does not matter and is
// not moved.
std::shared_ptr<MemoryDataset> insurance_header_dataset(DbfTable &header, const DbfTable &worker)
{
    const QList<Known> known{{u"DSK_ID"_s, false},
                             {u"DSK_TBIME"_s, true},
                             {u"DSK_TKOSO"_s, true},
                             {u"DSK_BIC"_s, true},
                             {u"DSK_TBIM20"_s, true}};
    // DSK_TBIM20 is among the known fields, so it gets a column whether or not the file has it,
    // and the search below finds its position.
    const Columns c = tableColumns(header, header_columns(), known);
    QList<ReportField> fields = c.fields;
    int employer = -1;
    for (int i = 0; i < fields.size(); ++i) {
        if (fields[i].name.compare(u"DSK_TBIM20"_s, Qt::CaseInsensitive) == 0) {
            // The header grid has no column for this field, so its title is given here.
            fields[i].alias = u"بيمه سهم کارفرما"_s;
            employer = i;
        }
    }
    for (const DecodedField &d : header_decoded_fields())
        fields.append({d.name, titleOf(header_columns(), d.name)});
    fields.append({u"deduction_title"_s, u"عنوان کسور"_s});

    auto ds = std::make_shared<MemoryDataset>(u"frxDBDataset2"_s, fields);
    if (header.recordCount() == 0)
        return ds; // a header with no record prints its titles and blanks
    header.go(0);
    QVariantList row = rowValues(header, c);
    // The employer's share under DSK_TBIM20 whichever field holds it.
    if (!header.hasField(u"DSK_TBIM20"_s) && header.hasField(u"DSK_TKOSO"_s))
        row[employer] = numberOf(header, u"DSK_TKOSO"_s);
    for (const DecodedField &d : header_decoded_fields())
        row.append(header.hasField(d.source) ? insurance_field_text(header, d.name) : QString());
    // A file with neither deduction field gets the DSW_KOSO title over its blank column.
    const QString deduction = deductionField(worker) == u"DSW_BIME20"_s ? u"DSW_BIME20"_s : u"DSW_KOSO"_s;
    row.append(titleOf(worker_columns(), deduction));
    ds->appendRow(row);
    return ds;
}

// The brackets are live expressions on the header dataset, worked out when the report is prepared.
// Passed through set_insurance_report_title, they would be escaped and print literally.
QString insurance_report_default_title()
{
    return u"ليست بيمه ماه [<frxDBDataset2.DSK_MM>] سال [<frxDBDataset2.DSK_YY>] کارگاه [<frxDBDataset2.name>]"_s;
}

QString insurance_report_title_item()
{
    return kTitleItem;
}

bool set_insurance_report_title(Report &report, const QString &title)
{
    ReportItem *item = titleItem(report.reportTemplate());
    if (!item)
        return false;
    item->text = escapedTitle(title);
    return true;
}

// Looks only at the first page of a prepared report, then falls back to the template. There the
// bracket escape is undone, so a title set by set_insurance_report_title reads back as it was
// typed.
QString insurance_report_title(const Report &report)
{
    // As printed: the month, year and workshop worked out.
    if (report.isPrepared() && report.pageCount() > 0) {
        for (const ReportPlacedItem &placed : report.document().pages.first().items) {
            if (placed.item->type == ReportItemType::Text && placed.item->name == kTitleItem)
                return placed.text;
        }
    }
    const ReportItem *item = titleItem(report.reportTemplate());
    return item ? QString(item->text).replace(kLiteralBracket, u"["_s) : QString();
}

QString insurance_report_builtin_template()
{
    return kBuiltin;
}

QString insurance_reports_folder(TDM &dm)
{
    return dm.rep_path.isEmpty() ? dm.programPath(u"reports/"_s) : dm.rep_path;
}

// The tables are local and close on return; the report works from the rows already copied into the
// datasets.
std::unique_ptr<Report> insurance_file_report(const QString &reportsFolder, const QString &workerPath,
                                              const QString &headerPath, const QString &title)
{
    DbfTable worker, header;
    worker.open(QFileInfo(workerPath).absolutePath(), QFileInfo(workerPath).fileName(), true);
    header.open(QFileInfo(headerPath).absolutePath(), QFileInfo(headerPath).fileName(), true);
    auto report = std::make_unique<Report>();
    const QString path = Report::templatePath(reportsFolder, kName);
    // Only a missing template leads to the built-in layout. A template that is there but cannot be
    // loaded raises its error, so a damaged file is not silently replaced.
    try {
        report->loadTemplate(path);
    } catch (const MissingTemplateError &) {
        // The built-in layout, kept under the folder's name so the designer saves it there.
        ReportTemplate builtin = ReportTemplate::load(kBuiltin);
        builtin.filePath = QFileInfo(path).absoluteFilePath();
        report->setTemplate(builtin);
    }
    report->setDataset(insurance_worker_dataset(worker));
    report->setDataset(insurance_header_dataset(header, worker));
    // Comes after the template is in place, since it edits that template's item. The result is not
    // checked: a template with no title item prints without the given title.
    if (!title.isEmpty())
        set_insurance_report_title(*report, title);
    return report;
}
