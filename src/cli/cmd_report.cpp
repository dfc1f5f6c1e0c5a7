// payroll-cli report: any template filled from datasets given as JSON, to PDF.

#include "base/apperror.h"
#include "clireport.h"
#include "command.h"
#include "data/messages.h"
#include "data/tdm.h"
#include "report/jsondatasets.h"
#include "report/report.h"
#include "report/reportinputfile.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace {

// Fills a report template from optional JSON datasets and writes it as a PDF. The command takes
// --data and --pdf out of its arguments, loads the template named by the one left, sets each
// dataset read through this helper, then exports and reports overflows. The page count is printed
// last.
QByteArray readData(const QString &path)
{
    return readReportFile(path, u"فايل داده"_s);
}

int report(CliContext &context)
{
    QStringList &args = context.args;
    const QString data = takeOption(args, u"--data"_s);
    const QString pdf = takeOption(args, u"--pdf"_s);
    if (args.size() != 1 || args.first().startsWith(u"--"_s))
        throw AppError(u"نام گزارش بايد داده شود ، گزینه ناشناخته: "_s + quotedValue(args.join(u' ')));
    if (pdf.isEmpty())
        throw AppError(u"فايل PDF بايد داده شود (--pdf)"_s);
    Report r;
    r.loadTemplate(Report::templatePath(DM().programPath(u"reports/"_s), args.first()));
    // Without --data the template is exported with no dataset set here.
    if (!data.isEmpty()) {
        for (const auto &dataset : datasetsFromJson(readData(data)))
            r.setDataset(dataset);
    }
    // All datasets must be set by now, since the export draws from them.
    r.exportPdf(pdf);
    warnOverflows(r);
    printRow({pdf, QString::number(r.pageCount())});
    return 0;
}

const CliCommandRegistration reportCommand({u"report"_s, u"report TEMPLATE [--data FILE.json] --pdf FILE"_s, false,
                                            report, false, true});

} // namespace
