/*
 * Turns the history options into an OutputFilter and passes written files on to OutputHistory.
 * Each option taken is removed from args, and an option not given leaves its filter field at the
 * default.
 */
#include "historyoptions.h"

#include "base/apperror.h"
#include "command.h"
#include "data/messages.h"
#include "data/tdm.h"
#include "history/outputhistory.h"

#include <QFileInfo>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {
// Accepts ASCII digits alone, which is why callers run latinDigits first; an empty text fails.
bool allDigits(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}
} // namespace

OutputFilter takeHistoryFilter(QStringList &args, bool kind)
{
    OutputFilter f;
    if (args.contains(u"--site"_s)) {
        const QString site = latinDigits(takeOption(args, u"--site"_s)).trimmed();
        if (!allDigits(site))
            throw AppError(u"کد کارگاه بايد عدد باشد : "_s + quotedValue(site));
        f.site_code = site.toLongLong();
    }
    if (args.contains(u"--ym"_s)) {
        // Digits are converted and the slash dropped before the length test, so 1403/11 becomes
        // 140311 and passes with six characters.
        f.ym = latinDigits(takeOption(args, u"--ym"_s)).remove(u'/').trimmed();
        if (f.ym.size() != 6 || !allDigits(f.ym))
            throw AppError(u"سال و ماه درست نيست ، به شکل 140311 وارد کنيد : "_s + quotedValue(f.ym));
    }
    // When kind is false, a --kind stays in args for the caller to deal with.
    if (kind && args.contains(u"--kind"_s)) {
        f.kind = takeOption(args, u"--kind"_s).trimmed();
        if (!outputkind::all().contains(f.kind))
            throw AppError(u"نوع فايل ناشناخته است : "_s + quotedValue(f.kind) + u" ("_s +
                           outputkind::all().join(u", "_s) + u')');
    }
    return f;
}

void recordWritten(const QString &kind, const QString &sites, const QString &ym, const QString &path, int employees,
                   std::optional<qint64> total)
{
    showRecordWarning(OutputHistory(DM()).recordFile(kind, sites, ym, path, employees, total));
}
