// payroll-cli insurance-check: an insurance file pair's totals against its
// header, and the records the Organization's portal would reject, one line
// per kind of note (--all: one per record).

#include "base/apperror.h"
#include "command.h"
#include "data/messages.h"
#include "dbase/dbftable.h"
#include "insurance/insurancefile.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

// A fixed-point amount exactly as it adds up: the whole part, then the
// decimals it has (12.5 stays 12.5, a ten-thousandth stays visible).
QString exactAmount(qint64 fixed4)
{
    const qint64 magnitude = fixed4 < 0 ? -fixed4 : fixed4;
    QString out = QString::number(magnitude / 10000);
    if (const qint64 fraction = magnitude % 10000; fraction != 0) {
        QString digits = QString::number(fraction).rightJustified(4, u'0');
        while (digits.endsWith(u'0'))
            digits.chop(1);
        out += u'.' + digits;
    }
    return fixed4 < 0 ? u'-' + out : out;
}

int insuranceCheck(CliContext &context)
{
    QStringList &args = context.args;
    const bool all = takeFlag(args, u"--all"_s);
    if (args.size() != 1)
        throw AppError(u"يکي از دو فايل بيمه بايد داده شود (insurance-check FILE [--all])"_s);
    const InsurancePair pair = find_insurance_pair(QFileInfo(args.first()).absoluteFilePath());
    if (!pair.ok())
        throw AppError(pair.message);

    DbfTable worker, header;
    worker.open(QFileInfo(pair.workerPath).absolutePath(), QFileInfo(pair.workerPath).fileName(), true);
    header.open(QFileInfo(pair.headerPath).absolutePath(), QFileInfo(pair.headerPath).fileName(), true);
    const InsuranceFileTotals totals = insurance_file_totals(worker, header);

    printRow({u"records"_s, QString::number(totals.records)});
    for (const InsuranceTotal &t : totals.labels) {
        QString state = u"-"_s;
        if (t.state == InsuranceTotal::State::Equal)
            state = u"ok"_s;
        else if (t.state == InsuranceTotal::State::Differs)
            state = u"differs"_s;
        const QString field = t.state == InsuranceTotal::State::Uncompared ? u"-"_s : t.headerField;
        const QString headerValue = t.header ? exactAmount(*t.header) : u"-"_s;
        printRow({t.caption, exactAmount(t.sum), field, headerValue, state});
    }
    // The notes are for the office to look at: one line per kind, or every
    // record with --all. They never change the status; totals that differ do.
    const QList<InsuranceNote> warnings = insurance_file_warnings(worker);
    if (all) {
        for (const InsuranceNote &n : warnings)
            printRow({u"warning"_s, n.line()});
    } else {
        for (const QString &line : group_insurance_notes(warnings).lines())
            printRow({u"warning"_s, line});
    }
    return totals.allEqual() ? 0 : 1;
}

const CliCommandRegistration insuranceCheckCommand({u"insurance-check"_s,
                                                    u"insurance-check DSKWORnn.dbf|DSKKARnn.dbf [--all]"_s, false,
                                                    insuranceCheck});

} // namespace
