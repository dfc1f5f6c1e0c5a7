#include "report/reportpdf.h"

#include "base/apperror.h"
#include "data/messages.h"
#include "data/platform.h"
#include "data/stagedoutput.h"
#include "report/reportdocument.h"
#include "report/reportfonts.h"
#include "report/reportpainter.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

using namespace Qt::Literals::StringLiterals;

void exportReportPdf(const ReportDocument &document, const QString &path)
{
    auto failed = [&path](const QString &reason) {
        return AppError(u"فايل PDF "_s + pathForMessage(path) + u" نوشته نشد : "_s + reason);
    };
    // QSaveFile too writes beside the destination and renames: the same rule
    // keeps it off the program's own files and off FIFOs and devices.
    StagedOutput::checkDestination(path);
    platform::keepFreedMemory(64 << 20);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw failed(file.errorString());
    {
        QPdfWriter writer(&file);
        // A high resolution: at 72 dpi glyph positions round to whole points.
        writer.setResolution(int(kReportDotsPerInch));
        writer.setPageSize(QPageSize(document.pageSize, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setCreator(u"payroll"_s);
        if (document.reportTemplate)
            writer.setTitle(document.reportTemplate->name);
        QPainter painter;
        if (!painter.begin(&writer))
            throw failed(u"PDF writer"_s);
        ReportPainter pages(document);
        for (int i = 0; i < document.pageCount(); ++i) {
            if (i > 0)
                writer.newPage();
            pages.paintPageOnDevice(painter, i);
        }
        painter.end();
    }
    if (!file.commit())
        throw failed(file.errorString());
}
