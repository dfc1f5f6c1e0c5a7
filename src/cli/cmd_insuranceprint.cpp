// payroll-cli insurance-print: the printout of an insurance file pair, as a PDF.

#include "base/apperror.h"
#include "clireport.h"
#include "command.h"
#include "data/messages.h"
#include "data/tdm.h"
#include "insurance/insurancefile.h"
#include "insurance/insurancefilereport.h"
#include "report/report.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

// Turns either file of an insurance pair into a PDF and prints its path, page count and row count.
// The options are taken out of the arguments first, so exactly one file name must remain. The pair
// found from it feeds the report, which may be retitled before the export. Every failed check
// throws before a PDF is written.
int insurancePrint(CliContext &context)
{
    QStringList &args = context.args;
    const QString pdf = takeOption(args, u"--pdf"_s);
    // Looked up before takeOption removes the option, so that an empty title given on purpose
    // still counts as a request and differs from no --title at all.
    const bool retitled = args.contains(u"--title"_s);
    const QString title = takeOption(args, u"--title"_s);
    if (args.size() != 1 || args.first().startsWith(u"--"_s))
        throw AppError(u"يک فايل از جفت فايل بيمه بايد داده شود ، گزینه ناشناخته: "_s + quotedValue(args.join(u' ')));
    if (pdf.isEmpty())
        throw AppError(u"فايل PDF بايد داده شود (--pdf)"_s);
    // Either file of the pair, named from the working folder or in full.
    const InsurancePair pair = find_insurance_pair(QFileInfo(args.first()).absoluteFilePath());
    if (!pair.ok())
        throw AppError(pair.message);

    std::unique_ptr<Report> report =
        insurance_file_report(insurance_reports_folder(DM()), pair.workerPath, pair.headerPath);
    // Without --title the template keeps its own title, because the left operand stops the call.
    if (retitled && !set_insurance_report_title(*report, title))
        throw AppError(u"گزارش "_s + pathForMessage(report->reportTemplate().filePath) + u" عنواني با نام "_s +
                       insurance_report_title_item() + u" ندارد"_s);
    report->exportPdf(pdf);
    warnOverflows(*report);
    const auto &workers = report->datasets().first();
    printRow({pdf, QString::number(report->pageCount()), QString::number(workers->rowCount())});
    return 0;
}

const CliCommandRegistration insurancePrintCommand({u"insurance-print"_s,
                                                    u"insurance-print FILE --pdf OUT [--title TEXT]"_s, false,
                                                    insurancePrint, false, true});

} // namespace
