// payroll-cli verify: the recorded files on disk against what was written.

#include "base/apperror.h"
#include "command.h"
#include "data/messages.h"
#include "data/tdm.h"
#include "history/outputhistory.h"
#include "historyoptions.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Compares the recorded output files chosen by the filter with those on disk and prints a row for
// each that is missing or changed. Unchanged files are only counted. The status is 0 when none
// differ, which includes an empty selection, and 1 otherwise.
int verify(CliContext &context)
{
    QStringList &args = context.args;
    const OutputFilter filter = takeHistoryFilter(args, false);
    if (!args.isEmpty())
        throw AppError(u"گزینه ناشناخته: "_s + quotedValue(args.join(u' ')));
    int bad = 0;
    const QList<VerifyResult> results = OutputHistory(DM()).verify(filter);
    for (const VerifyResult &v : results) {
        if (v.state == VerifyResult::State::Same)
            continue;
        ++bad;
        printRow({v.state == VerifyResult::State::Missing ? u"missing"_s : u"changed"_s, v.record.path});
    }
    // The summary goes to standard error, so standard output holds nothing but the rows.
    printErr(QString::number(results.size()) + u" فايل بررسي شد ، "_s + QString::number(bad) +
             u" فايل تغيير کرده يا موجود نيست"_s);
    return bad == 0 ? 0 : 1;
}

const CliCommandRegistration verifyCommand({u"verify"_s, u"verify [--site N] [--ym YYYYMM]"_s, true, verify});

} // namespace
