// payroll-cli insurance: the monthly insurance file pair of one workshop.

#include "base/apperror.h"
#include "cliinput.h"
#include "command.h"
#include "coverletterpdf.h"
#include "data/messages.h"
#include "data/tdm.h"
#include "history/outputrecord.h"
#include "historyoptions.h"
#include "insurance/insurancelist.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

// Paths are stored with the workshop, and later runs and the program resolve
// them from other folders: they are kept whole.
QString absolutePath(const QString &path)
{
    return path.isEmpty() ? path : QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// The options given replace the saved settings; the rest keep them, as the form shows them.
void applyOptions(QStringList &args, InsuranceSettings &s)
{
    auto option = [&args](const QString &name, QString &target, bool digits = true) {
        if (args.contains(name))
            target = digits ? latinDigits(takeOption(args, name)) : takeOption(args, name);
    };
    QString ym, kind, end;
    option(u"--ym"_s, ym);
    if (!ym.isEmpty())
        s.ym = QString(ym).remove(u'/');
    option(u"--kind"_s, kind);
    if (!kind.isEmpty()) {
        const int k = kind == u"1"_s ? 1 : kind == u"2"_s ? 2 : kind == u"3"_s ? 3 : 0;
        if (k == 0)
            throw AppError(u"نوع ليست بايد 1 ، 2 يا 3 باشد"_s);
        s.list_kind = k - 1;
    }
    option(u"--listno"_s, s.listno);
    option(u"--descr"_s, s.list_descr, false);
    option(u"--workbook"_s, s.excel_file, false);
    option(u"--sheet"_s, s.sheet_index);
    option(u"--start"_s, s.start_no);
    option(u"--dest"_s, s.dest, false);
    s.excel_file = absolutePath(s.excel_file);
    s.dest = absolutePath(s.dest);
    const bool smart = takeFlag(args, u"--smart-end"_s);
    option(u"--end"_s, end);
    if (smart && !end.isEmpty())
        throw AppError(u"--end و --smart-end با هم داده نمي شوند"_s);
    if (smart) {
        s.smart_end = true;
        s.end_no.clear();
    } else if (!end.isEmpty()) {
        s.smart_end = false;
        s.end_no = end;
    }
}

int insurance(CliContext &context)
{
    QStringList &args = context.args;
    const QString site = latinDigits(takeOption(args, u"--site"_s)).trimmed();
    if (site.isEmpty())
        throw AppError(u"کارگاه بايد انتخاب شود"_s + u" (--site)"_s);
    InsuranceList list(DM());
    if (!list.siteExists(site))
        throw AppError(u"کد کارگاه وجود ندارد ، از ليست انتخاب کنيد"_s + u" (--site "_s + site + u')');

    InsuranceSettings s = list.load_settings(site);
    applyOptions(args, s);
    const QString passwordFile = takeOption(args, u"--password-file"_s);
    const QString letterPdf = takeOption(args, u"--letter-pdf"_s);
    if (!args.isEmpty())
        throw AppError(u"گزینه ناشناخته: "_s + args.join(u' '));
    // The form's folder chooser offers only folders that exist; here a new one is made.
    if (!s.dest.isEmpty() && !QDir().mkpath(s.dest))
        throw AppError(u"ساختن مسير "_s + pathForMessage(s.dest) + u" ممکن نشد"_s);

    s.password = workbookPassword(passwordFile);
    if (!s.excel_file.isEmpty())
        s.password = promptPasswordIfNeeded(s.excel_file, s.password);
    // The letter's template is looked at before anything is written: a missing
    // one would otherwise be found only after the pair is in place.
    std::unique_ptr<CoverLetterPdf> letter;
    if (!letterPdf.isEmpty())
        letter = CoverLetterPdf::open();
    if (!list.generate(s))
        return 1;
    printOut(list.lastResult.summary().replace(u"\r\n"_s, u"\n"_s));
    if (letter) {
        letter->print(list, site, letterPdf);
        recordWritten(outputkind::letter, site, s.ym, letterPdf);
        printOut(letterPdf);
    }
    return 0;
}

const CliCommandRegistration insuranceCommand(
    {u"insurance"_s,
     u"insurance --site N [--ym YYYYMM] [--kind 1|2|3] [--listno N] [--descr TEXT] [--workbook FILE] [--sheet N] "
     u"[--start R] [--end R | --smart-end] [--dest DIR] [--password-file F] [--letter-pdf FILE] [--yes]"_s,
     true, insurance, true});

} // namespace
