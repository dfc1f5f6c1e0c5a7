/*
 * Builds an insurance report from a worker and a header file, opens it in the preview and lets its
 * title be retyped there.
 */
#include "report/insurancefileprint.h"

#include "data/messages.h"
#include "data/tdm.h"
#include "formboxes.h"
#include "insurance/insurancefilereport.h"
#include "report/report.h"
#include "report/reportpreview.h"

using namespace Qt::Literals::StringLiterals;

ReportPreview *print_insurance_file(QWidget *parent, const QString &workerPath, const QString &headerPath)
{
    std::unique_ptr<Report> report;
    const bool ready = showingErrors([&] {
        report = insurance_file_report(insurance_reports_folder(DM()), workerPath, headerPath);
        // Prepared here, inside showingErrors(), so that a failure shows before there is a preview
        // to close.
        report->prepare();
    });
    if (!ready)
        return nullptr;
    ReportPreview *preview = ReportPreview::open(std::move(report), parent);
    // The report has been handed over by now, so the click reaches it through the preview.
    preview->onTextClick(insurance_report_title_item(), [preview] { retitle_insurance_report(*preview); });
    return preview;
}

void retitle_insurance_report(ReportPreview &preview)
{
    QString title = insurance_report_title(preview.report());
    if (!dialogProvider()->inputQuery(u"تغيير عنوان گزارش"_s, u"عنوان گزارش :"_s, title))
        return;
    set_insurance_report_title(preview.report(), title);
    preview.relayout();
}
