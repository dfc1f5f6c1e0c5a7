// payroll-cli workshop: the workshops of the office, as the workshop editor keeps them.

#include "base/apperror.h"
#include "command.h"
#include "data/messages.h"
#include "data/sitestore.h"
#include "data/tdm.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kNoName = u"نام سايت را وارد کنيد"_s;

// The columns of the editor's list, in its order.
void printSites(const QList<SiteRow> &rows)
{
    printRow({u"site_code"_s, u"bime_no"_s, u"site_name"_s, u"farm"_s, u"addr"_s, u"bime_shobe"_s, u"shobe_name"_s});
    for (const SiteRow &r : rows)
        printRow({QString::number(r.site_code), r.bime_no, r.site_name, r.farm, r.addr, r.bime_shobe, r.shobe_name});
}

// A null variant becomes an empty field, while a stored zero still prints as 0, so the output of
// show keeps the two apart.
QString text(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// Prints two lines, the headings and then the values. Nothing pairs the two lists but their order,
// so a column added to one must go in at the same place in the other.
void printSite(const SiteRow &r)
{
    printRow({u"site_code"_s, u"bime_no"_s, u"site_name"_s, u"farm"_s, u"addr"_s, u"bime_shobe"_s, u"shobe_name"_s,
              u"excel_file"_s, u"sheet_index"_s, u"caption_no"_s, u"start_no"_s, u"end_no"_s, u"excel_end_detect"_s,
              u"list_kind"_s, u"listno"_s, u"list_descr"_s, u"ym"_s, u"dest"_s, u"bank_id"_s});
    printRow({QString::number(r.site_code), r.bime_no, r.site_name, r.farm, r.addr, r.bime_shobe, r.shobe_name,
              r.excel_file, text(r.sheet_index), text(r.caption_no), text(r.start_no), text(r.end_no),
              text(r.excel_end_detect), text(r.list_kind), r.listno, r.list_descr, r.ym, r.dest, text(r.bank_id)});
}

// Takes the code off the front of args, so in set it has to run before applyOptions, which rejects
// every leftover word. A missing word and one that SiteCode::parse refuses end in the same error.
qint64 siteNumber(QStringList &args)
{
    const std::optional<SiteCode> code = args.isEmpty() ? std::nullopt : SiteCode::parse(args.takeFirst());
    if (!code)
        throw AppError(u"شماره کارگاه بايد داده شود"_s);
    return code->value();
}

// Turns an unknown code into an AppError, so show, set and delete can go on with a row that was
// found.
SiteRow existing(TDM &dm, qint64 code)
{
    const std::optional<SiteRow> row = SiteStore(dm).find(code);
    if (!row)
        throw AppError(u"کد کارگاه وجود ندارد ، از ليست انتخاب کنيد"_s + u" ("_s + QString::number(code) + u')');
    return *row;
}

// The options of add and set, into the row; true when any was given.
bool applyOptions(QStringList &args, SiteRow &row)
{
    bool any = false;
    // The contains test is needed because takeOption returns an empty text both for an absent
    // option and for an empty value. With it, --farm "" clears the farm, while leaving --farm out
    // keeps what the row holds.
    auto option = [&](const QString &name, QString &target, bool digits) {
        if (!args.contains(name))
            return;
        const QString value = takeOption(args, name);
        target = digits ? latinDigits(value) : value;
        any = true;
    };
    option(u"--name"_s, row.site_name, false);
    option(u"--bime-no"_s, row.bime_no, true);
    option(u"--farm"_s, row.farm, false);
    option(u"--addr"_s, row.addr, false);
    option(u"--shobe"_s, row.bime_shobe, true);
    option(u"--shobe-name"_s, row.shobe_name, false);
    // Each option is taken once, so whatever remains is unknown or repeated: --name A --name B
    // takes A and then fails on the second --name.
    if (!args.isEmpty())
        throw AppError(u"گزینه ناشناخته: "_s + quotedValue(args.join(u' ')));
    // The checks look at the whole row, not just at the options given, so set also fails on a
    // stored row whose name is blank. Trimming serves the test alone; the name keeps its blanks
    // when written.
    if (row.site_name.trimmed().isEmpty())
        throw AppError(kNoName);
    if (const std::optional<SiteTextProblem> problem = site_text_problem(row))
        throw AppError(problem->message);
    return any;
}

// Prints the number that SiteStore::add returns on a line of its own. The row is checked first, so
// a bad option or a missing name throws before the store is called.
int add(QStringList &args)
{
    SiteRow row;
    applyOptions(args, row);
    printOut(QString::number(SiteStore(DM()).add(row)));
    return 0;
}

int set(QStringList &args)
{
    const qint64 code = siteNumber(args);
    const SiteRow loaded = existing(DM(), code);
    SiteRow row = loaded;
    // Only the columns named are written, against the row as read: a column an
    // open editor saved meanwhile is refused by name, the others are left as stored.
    if (applyOptions(args, row))
        SiteStore(DM()).saveChanges(loaded, row);
    return 0;
}

int remove(QStringList &args)
{
    const qint64 code = siteNumber(args);
    // Looked up before the count, so an unknown code is reported as such even when a single
    // workshop is left.
    const SiteRow row = existing(DM(), code);
    SiteStore sites(DM());
    // The last workshop is never offered for deletion; this ends with status 1, as answering No
    // does.
    if (sites.count() == 1) {
        ShowInformation(u"حداقل يک سايت بايد باقي بماند ، در صورت نياز اطلاعات آن را تغيير دهيد"_s);
        return 1;
    }
    const QString question = u"سايت "_s + row.site_name + u" با کد "_s + QString::number(row.site_code) +
                             u" حذف خواهد شد ، آيا مطمئن هستيد؟ "_s;
    if (MessageDialog(question, TMsgDlgType::mtConfirmation, mbYesNo, 0) == mrNo)
        return 1;
    sites.remove(code);
    return 0;
}

int workshop(CliContext &context)
{
    QStringList &args = context.args;
    // Without a verb the text is empty, matches none of the names below and ends in the error that
    // lists them. Taking the verb off leaves args starting with the code or the options.
    const QString verb = args.isEmpty() ? QString() : args.takeFirst();
    if (verb == u"list"_s) {
        printSites(SiteStore(DM()).all());
        return 0;
    }
    if (verb == u"show"_s) {
        printSite(existing(DM(), siteNumber(args)));
        return 0;
    }
    if (verb == u"add"_s)
        return add(args);
    if (verb == u"set"_s)
        return set(args);
    if (verb == u"delete"_s)
        return remove(args);
    throw AppError(u"دستور workshop يکي از list ، show ، add ، set يا delete است"_s);
}

// Constructing this object puts the command into the registry during static initialisation. The
// true is needsDatabase, which makes runCommand open and prepare the database before workshop
// runs.
const CliCommandRegistration
    workshopCommand({u"workshop"_s,
                     u"workshop list | show N | add --name TEXT [--bime-no X] [--farm TEXT] [--addr TEXT] [--shobe X] "
                     u"[--shobe-name TEXT] | set N [the same options] | delete N [--yes]"_s,
                     true, workshop});

} // namespace
