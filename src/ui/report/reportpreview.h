#pragma once

#include <QDialog>
#include <QHash>
#include <functional>
#include <memory>

class ProgressStrip;
class QPageLayout;
class QPrinter;
class QToolButton;
class Report;
class ReportPreviewPane;

// The preview window of a prepared report: its pages, and from there print
// (the system's print dialog), page setup and a PDF. It owns the report and
// closes by itself; the form that opened it goes on.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreview(std::unique_ptr<Report> report, QWidget *parent = nullptr);
    ~ReportPreview() override;

    // A preview window of its own for the report, shown and deleted when closed.
    static ReportPreview *open(std::unique_ptr<Report> report, QWidget *parent);

    Report &report() { return *m_report; }

    ReportPreviewPane *pane = nullptr;
    QToolButton *btnPrint = nullptr;
    QToolButton *btnPageSetup = nullptr;
    QToolButton *btnPdf = nullptr;
    QToolButton *btnClose = nullptr;
    ProgressStrip *progressStrip = nullptr;

public slots:
    // The print dialog, then the pages it asks for.
    void printClick();
    void pageSetupClick();
    // Asks for a file name and writes the report there as a PDF.
    bool pdfClick();

public:
    // Called with the path of each PDF written, for the office's record.
    std::function<void(const QString &path)> onPdfWritten;

public:
    // Prints the pages of the printer's range (all when none) on it.
    void print(QPrinter &printer);
    // Lays the report out again on the paper and margins of `layout`.
    bool applyPageLayout(const QPageLayout &layout);
    // The report's own paper on a printer: its page size, no margins of the
    // printer's (the report has its own).
    void setupPrinter(QPrinter &printer) const;

    // A click on the text item of that name (its name in the template) runs
    // `handler`: a report's own way of letting the user change what it shows.
    void onTextClick(const QString &itemName, std::function<void()> handler);
    // Lays the report out again after a change to its template or data and
    // shows the new pages; an error is shown and false returned.
    bool relayout();

private:
    std::unique_ptr<Report> m_report;
    QHash<QString, std::function<void()>> m_textClicks;

    void textClicked(const QString &itemName);
};
