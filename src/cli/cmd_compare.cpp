// payroll-cli compare: two recorded months of a workshop side by side.

#include "base/apperror.h"
#include "command.h"
#include "data/messages.h"
#include "data/tdm.h"
#include "history/outputhistory.h"
#include "historyoptions.h"

using namespace Qt::Literals::StringLiterals;

namespace {

int compare(CliContext &context)
{
    QStringList &args = context.args;
    QStringList with;
    if (args.contains(u"--with"_s))
        with = {u"--ym"_s, takeOption(args, u"--with"_s)};
    const OutputFilter filter = takeHistoryFilter(args, false);
    const OutputFilter withFilter = takeHistoryFilter(with, false);
    if (!args.isEmpty())
        throw AppError(u"گزینه ناشناخته: "_s + quotedValue(args.join(u' ')));
    if (!filter.site_code || filter.ym.isEmpty())
        throw AppError(u"کارگاه و سال و ماه بايد داده شوند (--site N --ym YYYYMM)"_s);
    OutputHistory history(DM());
    bool any = false;
    for (const QString &kind : {outputkind::insurance, outputkind::bank}) {
        const auto c = history.compare(*filter.site_code, kind, filter.ym, withFilter.ym);
        if (!c)
            continue;
        any = true;
        printOut(outputkind::title(kind) + u" "_s + ymText(c->newYm) + u" :"_s);
        const QStringList lines = c->lines();
        if (lines.isEmpty())
            printOut(u"تفاوتي با ماه "_s + ymText(c->oldYm) + u" نيست"_s);
        for (const QString &line : lines)
            printOut(line);
    }
    if (!any) {
        printErr(u"براي اين دو ماه ليست بيمه يا فايل بانکي ثبت نشده است"_s);
        return 1;
    }
    return 0;
}

const CliCommandRegistration compareCommand({u"compare"_s, u"compare --site N --ym YYYYMM [--with YYYYMM]"_s, true,
                                             compare});

} // namespace
