// payroll-cli history: the record of every file the program wrote.

#include "base/apperror.h"
#include "cliinput.h"
#include "command.h"
#include "data/messages.h"
#include "data/tdm.h"
#include "history/historystore.h"
#include "history/outputhistory.h"
#include "historyoptions.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QString amount(const std::optional<qint64> &v)
{
    return v ? QString::number(*v) : QString();
}

int history(CliContext &context)
{
    QStringList &args = context.args;
    const OutputFilter filter = takeHistoryFilter(args, true);
    const QString xlsx = takeOption(args, u"--xlsx"_s);
    if (!args.isEmpty())
        throw AppError(u"گزینه ناشناخته: "_s + quotedValue(args.join(u' ')));
    if (!xlsx.isEmpty()) {
        const QString written = export_history(DM(), filter, xlsx);
        if (written.isEmpty())
            return 1; // the existing file was kept
        printOut(written);
        return 0;
    }
    printRow(
        {u"time"_s, u"workshop"_s, u"ym"_s, u"kind"_s, u"bank"_s, u"employees"_s, u"total"_s, u"sha256"_s, u"path"_s});
    for (const OutputRecord &r : HistoryStore(DM()).records(filter)) {
        // The total that matters for the kind: the insurable total of a list, else the paid total.
        const QString total = r.insurable ? amount(r.insurable) : amount(r.total);
        printRow({r.written_at, r.sites.isEmpty() ? QString::number(r.site_code) : r.sites, r.ym, r.kind,
                  r.bank_id ? QString::number(*r.bank_id) : QString(), QString::number(r.employees), total, r.sha256,
                  r.path});
    }
    return 0;
}

const CliCommandRegistration
    historyCommand({u"history"_s, u"history [--site N] [--ym YYYYMM] [--kind K] [--xlsx FILE]"_s, true, history});

} // namespace
