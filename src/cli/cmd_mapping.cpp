// payroll-cli mapping: a workshop's column mapping, as the column mapping form keeps it.

#include "base/apperror.h"
#include "cliinput.h"
#include "command.h"
#include "data/mappingstore.h"
#include "data/messages.h"
#include "data/sitestore.h"
#include "data/tdm.h"
#include "mapping/columnmapping.h"
#include "sheets/workbookreader.h"
#include "workbook/readingsteps.h"

#include <QFileInfo>
#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace {

// The one workshop of --site, which must exist.
SiteRow siteOption(QStringList &args)
{
    // The code may be typed in Persian digits; latinDigits turns them into 0-9 before parsing.
    const QString code = latinDigits(takeSiteCodes(args)).trimmed();
    const std::optional<SiteRow> row = SiteStore(DM()).find(SiteCode::parse(code));
    if (!row)
        throw AppError(u"يک کارگاه داده شود"_s + u" (--site "_s + quotedValue(code) + u')');
    return *row;
}

// Call it after the last take function of a command: those remove what they recognise, so whatever
// is left here is unknown.
void noOtherArgs(const QStringList &args)
{
    if (!args.isEmpty())
        throw AppError(u"گزینه ناشناخته: "_s + quotedValue(args.join(u' ')));
}

// A typed value wins over the stored one, and text that is no number gives 0 instead of falling
// back. With 3 stored, an empty option gives 3, "5" gives 5 and "x" gives 0, which checkSource
// refuses for the sheet and the caption row.
int number(const QVariant &stored, const QString &typed)
{
    const QString text = typed.isEmpty() ? (stored.isNull() ? QString() : stored.toString()) : latinDigits(typed);
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// The workbook, sheet, caption row and first data row: the options given, the
// workshop's saved settings for the rest.
CaptionSource captionSource(QStringList &args, const SiteRow &site)
{
    CaptionSource s;
    const QString workbook = takeOption(args, u"--workbook"_s);
    // A path from the command line is resolved against the working folder; the saved one is used
    // as it stands.
    s.path = workbook.isEmpty() ? site.excel_file : QFileInfo(workbook).absoluteFilePath();
    s.sheet = number(site.sheet_index, takeOption(args, u"--sheet"_s));
    s.captionRow = number(site.caption_no, takeOption(args, u"--caption-row"_s));
    s.startRow = number(site.start_no, takeOption(args, u"--start-row"_s));
    s.password = workbookPassword(takeOption(args, u"--password-file"_s));
    return s;
}

// Runs before any password prompt or reading, so that the user is told about an unusable source
// first. Each test relies on the one before: a path, then a file at that path, then positive sheet
// and caption row numbers.
void checkSource(const CaptionSource &s)
{
    if (s.path.isEmpty())
        throw AppError(readingsteps::msg_no_workbook());
    if (!QFileInfo(s.path).isFile())
        throw AppError(readingsteps::msg_workbook_missing() + u' ' + pathForMessage(s.path));
    if (s.sheet <= 0)
        throw AppError(readingsteps::msg_no_sheet());
    if (s.captionRow <= 0)
        throw AppError(u"رديف عناوين بايد وارد شود"_s + u" (--caption-row)"_s);
}

// Lists the stored mapping, and does so even when the captions can't be looked up: a missing
// workbook or caption row only prints a note to standard error and leaves the caption column
// empty.
int show(QStringList &args)
{
    const SiteRow site = siteOption(args);
    const bool all = takeFlag(args, u"--all"_s);
    const QString passwordFile = takeOption(args, u"--password-file"_s);
    noOtherArgs(args);
    // The caption above each field's letters, when the workshop's workbook can be read.
    std::unique_ptr<WorkbookReader> reader;
    // The empty second argument means that only the saved number is used; show has no options for
    // the sheet or caption row.
    const int captionRow = number(site.caption_no, QString());
    if (site.excel_file.isEmpty() || !QFileInfo(site.excel_file).isFile())
        printErr(readingsteps::msg_workbook_missing() + u' ' + pathForMessage(site.excel_file));
    else if (captionRow <= 0)
        printErr(u"رديف عناوين کارگاه ذخيره نشده است"_s);
    else {
        const QString password = promptPasswordIfNeeded(site.excel_file, workbookPassword(passwordFile));
        reader = readingsteps::open_payroll_sheet(site.excel_file, password, number(site.sheet_index, QString()));
    }
    printRow({u"bime_field"_s, u"descr"_s, u"enabled"_s, u"excel_col"_s, u"caption"_s});
    const auto use = all ? MappingStore::Use::All : MappingStore::Use::Insurance;
    for (const MappingField &f : MappingStore(DM()).forSite(site.site_code, use)) {
        int row = 0, column = 0;
        // The reader is tested first, so a null one is never used below. Letters that don't form a
        // cell address with the caption row also give an empty caption.
        const bool cell = reader && parseA1(readingsteps::cell_address(f.excel_col, captionRow), row, column);
        printRow({f.bime_field, f.descr, f.enabled ? u"1"_s : u"0"_s, f.excel_col,
                  cell ? cellText(reader->cell(row, column)) : QString()});
    }
    return 0;
}

// Lists the workbook's columns with two pairings beside each: the field already stored for it and
// the field suggested for it. Nothing is saved.
int captions(QStringList &args)
{
    const SiteRow site = siteOption(args);
    const bool all = takeFlag(args, u"--all"_s);
    CaptionSource source = captionSource(args, site);
    noOtherArgs(args);
    checkSource(source);
    // Asked only now, when the source has passed its checks.
    source.password = promptPasswordIfNeeded(source.path, source.password);

    // What the form would pair by itself: the stored letters first, then the suggestion.
    ColumnMapping mapping;
    const QList<ExcelColumn> columns = ColumnMapping::readCaptions(source);
    // The columns and the fields must both be in place before prePair can match them, and map and
    // suggestions are read after it.
    mapping.excel_cols = columns;
    mapping.fill_wor_fields(DM(), SiteCode(site.site_code), !all);
    mapping.prePair();
    QHash<QString, QString> stored, suggested;
    for (const MapPair &p : mapping.map)
        stored.insert(p.col_name, p.dskwor_field);
    // Suggestions come as field and letters; they are turned round here because the output is
    // looked up by column letters. If two fields shared a column, the later one would replace the
    // earlier.
    for (const auto &[field, letters] : mapping.suggestions())
        suggested.insert(letters, field);

    printRow({u"col_name"_s, u"descr"_s, u"sample"_s, u"field"_s, u"suggested"_s});
    for (const ExcelColumn &c : columns)
        printRow({c.col_name, c.descr, c.sample, stored.value(c.col_name), suggested.value(c.col_name)});
    return 0;
}

// Takes any number of FIELD=LETTERS pairs and saves them together. The options come out first, so
// each remaining argument has to be a pair.
int set(QStringList &args)
{
    const SiteRow site = siteOption(args);
    const bool all = takeFlag(args, u"--all"_s);
    QList<std::pair<QString, QString>> pairs;
    for (const QString &arg : args) {
        // The first equals sign splits the pair. -1 means there is none and 0 means the field name
        // is empty, so both are refused. "F=AB" gives F and AB, while "F=" passes on with empty
        // letters for pairByName to judge.
        const qsizetype eq = arg.indexOf(u'=');
        if (eq <= 0 || arg.startsWith(u"--"_s))
            throw AppError(u"گزینه ناشناخته: "_s + quotedValue(arg) + u" (FIELD=LETTERS)"_s);
        pairs.append({arg.left(eq), arg.mid(eq + 1)});
    }
    const QString code = QString::number(site.site_code);
    ColumnMapping mapping;
    mapping.fill_wor_fields(DM(), SiteCode(site.site_code), !all);
    // One bad pair stops the whole command: all problems are shown together and nothing is saved.
    const QStringList problems = mapping.pairByName(pairs);
    if (!problems.isEmpty())
        throw AppError(problems.join(u"\r\n"_s));
    // The same !all as in fill_wor_fields, so that the save covers the same choice of fields that
    // was loaded.
    return mapping.save(DM(), code, !all) ? 0 : 1;
}

// Takes the verb off the list, so each subcommand sees only its own arguments. A missing verb ends
// in the same error as an unknown one.
int mapping(CliContext &context)
{
    QStringList &args = context.args;
    const QString verb = args.isEmpty() ? QString() : args.takeFirst();
    if (verb == u"show"_s)
        return show(args);
    if (verb == u"captions"_s)
        return captions(args);
    if (verb == u"set"_s)
        return set(args);
    throw AppError(u"دستور mapping يکي از show ، captions يا set است"_s);
}

const CliCommandRegistration mappingCommand(
    {u"mapping"_s,
     u"mapping show --site N [--all] [--password-file F] | captions --site N [--workbook F] [--sheet N] "
     u"[--caption-row R] [--start-row R] [--password-file F] [--all] | set --site N FIELD=LETTERS ... [--all]"_s,
     true, mapping});

} // namespace
