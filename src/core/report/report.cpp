#include "report/report.h"

#include "report/missingtemplateerror.h"
#include "report/reportlayout.h"
#include "report/reportpainter.h"
#include "report/reportpdf.h"

#include <QDir>
#include <QFileInfo>

Report::Report() : m_template(std::make_shared<ReportTemplate>()) {}

Report::~Report() = default;

QString Report::templatePath(const QString &reportsFolder, const QString &nameOrPath)
{
    const QFileInfo info(nameOrPath);
    if (nameOrPath.contains(u'/') || nameOrPath.contains(u'\\') || !info.suffix().isEmpty())
        return nameOrPath;
    return QDir(reportsFolder).filePath(nameOrPath + QString::fromUtf16(ReportTemplate::kExtension));
}

void Report::loadTemplate(const QString &path)
{
    m_painter.reset();
    m_document = {};
    m_prepared = false;
    m_template = std::make_shared<ReportTemplate>();
    try {
        *m_template = ReportTemplate::load(path);
    } catch (const MissingTemplateError &) {
        m_template->name = QFileInfo(path).completeBaseName();
        m_template->filePath = QFileInfo(path).absoluteFilePath();
        throw;
    }
}

void Report::setTemplate(const ReportTemplate &t)
{
    m_painter.reset();
    m_document = {};
    m_prepared = false;
    m_template = std::make_shared<ReportTemplate>(t);
}

void Report::setDataset(std::shared_ptr<const ReportDataset> dataset)
{
    for (auto &d : m_datasets) {
        if (d->name() == dataset->name()) {
            d = std::move(dataset);
            return;
        }
    }
    m_datasets.append(std::move(dataset));
}

void Report::clearDatasets()
{
    m_datasets.clear();
}

const ReportDocument &Report::prepare()
{
    m_painter.reset();
    m_prepared = false;
    m_template->checkPrintable();
    // The document keeps a snapshot: the designer may go on editing the template.
    ReportLayout layout(std::make_shared<const ReportTemplate>(*m_template), m_datasets);
    m_document = layout.run();
    m_prepared = true;
    return m_document;
}

ReportPainter &Report::painter()
{
    if (!m_painter)
        m_painter = std::make_unique<ReportPainter>(m_document);
    return *m_painter;
}

void Report::paintPage(QPainter &p, int page)
{
    painter().paintPage(p, page);
}

void Report::paintPageOnDevice(QPainter &p, int page)
{
    painter().paintPageOnDevice(p, page);
}

QImage Report::pageImage(int page, double dpi)
{
    return painter().pageImage(page, dpi);
}

void Report::exportPdf(const QString &path)
{
    if (!m_prepared)
        prepare();
    exportReportPdf(m_document, path);
}
