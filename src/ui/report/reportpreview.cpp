/*
 * Wraps a ReportPreviewPane in a window that owns the report and lets the user print it, change
 * its paper, write it as a PDF or click its texts. The pane works on the same report through a
 * plain pointer, so after the report is prepared again pane->refresh must follow. Printing, laying
 * out and exporting go through progressStrip->run, whose false result is taken as failure where it
 * is checked. setupPrinter serves both printing and the page setup dialog.
 */
#include "report/reportpreview.h"

#include "data/messages.h"
#include "formboxes.h"
#include "progressstrip.h"
#include "report/report.h"
#include "report/reportpageview.h"
#include "report/reportpreviewpane.h"
#include "windowfit.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The names must match those applyPageLayout writes; any other name, "custom" among them, takes
// customSize in millimetres. The exact match keeps a size close to a standard one from being
// replaced by it.
QPageSize pageSizeOf(const ReportPageSetup &page)
{
    if (page.size == u"A4"_s)
        return QPageSize(QPageSize::A4);
    if (page.size == u"A5"_s)
        return QPageSize(QPageSize::A5);
    if (page.size == u"A3"_s)
        return QPageSize(QPageSize::A3);
    return QPageSize(page.customSize, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

} // namespace

ReportPreview::ReportPreview(std::unique_ptr<Report> report, QWidget *parent)
    : QDialog(parent), m_report(std::move(report))
{
    setWindowTitle(u"پيش نمايش گزارش - "_s + m_report->reportTemplate().name);
    setLayoutDirection(Qt::RightToLeft);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    fitToScreen(this, QSize(900, 960), u"preview_place"_s);

    pane = new ReportPreviewPane;
    btnPrint = ReportPreviewPane::toolButton(u"چاپ"_s, u"چاپ گزارش (Ctrl+P)"_s);
    btnPageSetup = ReportPreviewPane::toolButton(u"تنظيم صفحه"_s, u"اندازه کاغذ ، جهت و حاشيه ها"_s);
    btnPdf = ReportPreviewPane::toolButton(u"ذخيره PDF"_s, u"ذخيره گزارش در فايل PDF"_s);
    btnClose = ReportPreviewPane::toolButton(u"بستن"_s, u"بستن پيش نمايش (Esc)"_s);
    QHBoxLayout *row = pane->toolRow();
    row->addWidget(btnPrint);
    row->addWidget(btnPageSetup);
    row->addWidget(btnPdf);
    row->addWidget(btnClose);
    progressStrip = new ProgressStrip;

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pane, 1);
    layout->addWidget(progressStrip);

    connect(btnPrint, &QToolButton::clicked, this, &ReportPreview::printClick);
    connect(btnPageSetup, &QToolButton::clicked, this, &ReportPreview::pageSetupClick);
    connect(btnPdf, &QToolButton::clicked, this, &ReportPreview::pdfClick);
    connect(btnClose, &QToolButton::clicked, this, &QDialog::close);
    connect(new QShortcut(QKeySequence::Print, this), &QShortcut::activated, this, &ReportPreview::printClick);
    connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, this, &ReportPreview::pdfClick);

    connect(pane->pageView, &ReportPageView::textClicked, this, &ReportPreview::textClicked);

    pane->setReport(m_report.get());
    // The pane passes the focus on to its page view, where the page keys work.
    pane->setFocus();
}

ReportPreview::~ReportPreview() = default;

// Returns at once, without waiting for the window to close. The window deletes itself on closing,
// so the pointer must not be used after that.
ReportPreview *ReportPreview::open(std::unique_ptr<Report> report, QWidget *parent)
{
    auto *preview = new ReportPreview(std::move(report), parent ? parent->window() : nullptr);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->show();
    return preview;
}

void ReportPreview::setupPrinter(QPrinter &printer) const
{
    const ReportPageSetup &page = m_report->reportTemplate().page;
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(pageSizeOf(page), page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    printer.setDocName(m_report->reportTemplate().name);
}

void ReportPreview::printClick()
{
    QPrinter printer(QPrinter::HighResolution);
    setupPrinter(printer);
    // At least 1, so that the range stays valid for a report without pages.
    printer.setFromTo(1, qMax(1, m_report->pageCount()));
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, qMax(1, m_report->pageCount()));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    if (dialog.exec() != QDialog::Accepted)
        return;
    progressStrip->run([&] { print(printer); });
}

// Turns the printer's range, counted from 1, into indexes from 0: pages 8 to 12 of a 10-page
// report become 7 to 9. A range starting at 0 counts as none, and the whole report is printed. A
// printer that cannot be opened ends in an exception, which printClick leaves to the strip's run.
void ReportPreview::print(QPrinter &printer)
{
    const int count = m_report->pageCount();
    int from = 0;
    int to = count - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = printer.fromPage() - 1;
        to = qMin(count, printer.toPage()) - 1;
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        from = to = pane->page();
    }
    QPainter painter;
    if (!painter.begin(&printer))
        throw AppError(u"چاپگر آماده نيست"_s);
    progress::stage(u"چاپ گزارش"_s, to - from + 1);
    for (int page = from; page <= to; ++page) {
        progress::step(page - from);
        // begin has already opened the first sheet; a newPage before it would put out a blank one.
        if (page > from)
            printer.newPage();
        m_report->paintPageOnDevice(painter, page);
    }
    painter.end();
}

// The dialog edits a printer, not the report: the template changes only on acceptance, through
// applyPageLayout.
void ReportPreview::pageSetupClick()
{
    QPrinter printer(QPrinter::HighResolution);
    setupPrinter(printer);
    const ReportPageSetup &page = m_report->reportTemplate().page;
    // The dialog shows the report's own margins; the report keeps them.
    printer.setFullPage(false);
    printer.setPageMargins(page.margins, QPageLayout::Millimeter);
    QPageSetupDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        applyPageLayout(printer.pageLayout());
}

// Writes the layout into the template and prepares the report on it. Paper other than A3, A4 and
// A5 is stored by its size: Letter becomes "custom" with about 216 by 279 mm. If prepare fails,
// the old setup is put back and prepared again. The pane is refreshed either way, and the result
// tells whether the new paper was taken.
bool ReportPreview::applyPageLayout(const QPageLayout &layout)
{
    ReportPageSetup &page = m_report->reportTemplate().page;
    const ReportPageSetup before = page;
    const QPageSize size = layout.pageSize();
    if (size.id() == QPageSize::A4)
        page.size = u"A4"_s;
    else if (size.id() == QPageSize::A5)
        page.size = u"A5"_s;
    else if (size.id() == QPageSize::A3)
        page.size = u"A3"_s;
    else {
        page.size = u"custom"_s;
        page.customSize = size.size(QPageSize::Millimeter);
    }
    page.landscape = layout.orientation() == QPageLayout::Landscape;
    page.margins = layout.margins(QPageLayout::Millimeter);
    const bool done = progressStrip->run([&] { m_report->prepare(); });
    if (!done) {
        page = before; // the pages shown stay those of the paper they were laid on
        progressStrip->run([&] { m_report->prepare(); });
    }
    pane->refresh();
    return done;
}

// Returns false both when the user cancels and when the export fails. An extension is added when
// the name has none: "list" becomes "list.pdf", while "list.txt" stays.
bool ReportPreview::pdfClick()
{
    const QString proposed = m_report->reportTemplate().name + u".pdf"_s;
    QString path = dialogProvider()->saveFileName(u"PDF (*.pdf)|*.pdf"_s, proposed);
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().isEmpty())
        path += u".pdf"_s;
    if (!progressStrip->run([&] { m_report->exportPdf(path); }))
        return false;
    if (onPdfWritten)
        onPdfWritten(path);
    return true;
}

// A second handler for the same name replaces the first. The view gets the whole list of names
// each time, because setClickableTexts replaces its list.
void ReportPreview::onTextClick(const QString &itemName, std::function<void()> handler)
{
    m_textClicks.insert(itemName, std::move(handler));
    pane->pageView->setClickableTexts(m_textClicks.keys());
}

void ReportPreview::textClicked(const QString &itemName)
{
    // A copy: the handler may replace itself.
    const std::function<void()> handler = m_textClicks.value(itemName);
    if (handler)
        handler();
}

// Unlike applyPageLayout it restores nothing: on failure the caller's change to the template or
// data is still there for the caller to undo.
bool ReportPreview::relayout()
{
    const bool done = progressStrip->run([&] { m_report->prepare(); });
    pane->refresh();
    return done;
}
