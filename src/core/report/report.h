#pragma once

#include "report/reportdataset.h"
#include "report/reportdocument.h"
#include "report/reporttemplate.h"

#include <QImage>
#include <QList>
#include <memory>

class QPainter;
class ReportPainter;

// A report: its template, the datasets bound to it by name, and the pages laid
// out from them. What the forms, the preview, the designer and the command
// line use:
//
//   Report r;
//   r.loadTemplate(DM().rep_path + u"bank.rtpl"_s); // MissingTemplateError names a missing file
//   r.setDataset(bank_list_dataset(list, DM()));
//   r.prepare();                                   // the layout pass
//   r.paintPage(painter, 0);                       // painter in millimetres
//   r.exportPdf(path);
//
// The designer edits `reportTemplate()` in memory, calls prepare() again for
// its live preview and `reportTemplate().save(path)` to keep the change.
class Report {
public:
    Report();
    ~Report();

    // The template file of a base name in the reports folder ("bank" gives
    // reports/bank.rtpl); a name with a folder or an extension is a path as it stands.
    static QString templatePath(const QString &reportsFolder, const QString &nameOrPath);

    // Clears the report, then loads the template. A missing file leaves an
    // empty template named after the file (so that the designer saves it
    // there) and raises MissingTemplateError; a bad file raises AppError.
    void loadTemplate(const QString &path);
    ReportTemplate &reportTemplate() { return *m_template; }
    const ReportTemplate &reportTemplate() const { return *m_template; }
    void setTemplate(const ReportTemplate &t);

    // Binds a dataset under its name, replacing one of the same name.
    void setDataset(std::shared_ptr<const ReportDataset> dataset);
    void clearDatasets();
    const QList<std::shared_ptr<const ReportDataset>> &datasets() const { return m_datasets; }

    // Lays the report out afresh from the template as it now stands.
    // Errors: AppError (see ReportLayout::run).
    const ReportDocument &prepare();
    bool isPrepared() const { return m_prepared; }
    const ReportDocument &document() const { return m_document; }
    int pageCount() const { return m_document.pageCount(); }

    // Paints page `page` (from 0) with the painter's coordinates in millimetres.
    void paintPage(QPainter &painter, int page);
    // The same on a painter in the device's own pixels (a printer): scaled by its resolution.
    void paintPageOnDevice(QPainter &painter, int page);
    // The page as an image at `dpi`, on white.
    QImage pageImage(int page, double dpi);
    // The texts that did not fit their boxes in the last layout (see ReportOverflow).
    const QList<ReportOverflow> &overflows() const { return m_document.overflows; }
    // Outlines those texts in red when painting (the designer's live preview).
    void setMarkOverflows(bool on);
    // Writes the prepared report (preparing it first if need be) as a PDF.
    void exportPdf(const QString &path);

private:
    ReportPainter &painter();

    std::shared_ptr<ReportTemplate> m_template;
    QList<std::shared_ptr<const ReportDataset>> m_datasets;
    ReportDocument m_document;
    std::unique_ptr<ReportPainter> m_painter;
    bool m_prepared = false;
    bool m_markOverflows = false;
};
