// The preview window driven offscreen: pages and their navigation, zoom, the
// PDF it saves and the pages it prints, read back by poppler.

#include "pdftools.h"
#include "report/reportpageview.h"
#include "report/reportpreview.h"
#include "report/reportpreviewpane.h"
#include "reportfixture.h"
#include "scripteddialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QPageLayout>
#include <QPrinter>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace {

// Share of the page's pixels that are not white.
double inked(const QImage &image)
{
    qint64 dark = 0;
    for (int y = 0; y < image.height(); y += 2) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); x += 2)
            dark += qGray(line[x]) < 200;
    }
    return double(dark) / (image.width() / 2 * image.height() / 2);
}

// "صفحه : n از m" as pdftotext gives it back (the colon may move in a right-to-left run).
bool pageCounter(const QString &text, int page, int pages)
{
    const QRegularExpression counter(u"صفحه\\s*:?\\s*%1\\s*:?\\s*از\\s*%2"_s.arg(page).arg(pages));
    return text.contains(counter);
}

} // namespace

class TestReportPreview : public QObject {
    Q_OBJECT

private slots:
    void pagesAndNavigation();
    void zoom();
    void pdfAndPrint();
    void pageSetupLaysOutAgain();
};

// 90 rows of 32 a page: three pages, turned by the buttons, the page box and the keys.
void TestReportPreview::pagesAndNavigation()
{
    BankReportFixture f;
    ReportPreview preview(f.report(90));
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    ReportPreviewPane *pane = preview.pane;
    QCOMPARE(pane->pageCount(), 3);
    QCOMPARE(pane->lblPages->text(), u"از 3"_s);
    QVERIFY(!pane->btnFirst->isEnabled() && !pane->btnPrior->isEnabled() && pane->btnNext->isEnabled());
    const QImage first = pane->pageView->pageImage();
    QVERIFY(inked(first) > 0.005);

    pane->btnNext->click();
    QCOMPARE(pane->page(), 1);
    QCOMPARE(pane->spnPage->value(), 2);
    QVERIFY(pane->pageView->pageImage() != first);
    pane->spnPage->setValue(3);
    QCOMPARE(pane->page(), 2);
    QVERIFY(!pane->btnNext->isEnabled() && !pane->btnLast->isEnabled());
    pane->btnNext->click(); // disabled: stays
    QCOMPARE(pane->page(), 2);
    QTest::keyClick(pane->pageView, Qt::Key_PageUp);
    QCOMPARE(pane->page(), 1);
    QTest::keyClick(pane->pageView, Qt::Key_Home);
    QCOMPARE(pane->page(), 0);
    QTest::keyClick(pane->pageView, Qt::Key_End);
    QCOMPARE(pane->page(), 2);
    pane->btnFirst->click();
    QCOMPARE(pane->pageView->pageImage(), first);

    // An empty list still shows its one page, with the headers and no rows.
    ReportPreview empty(f.report(0));
    QCOMPARE(empty.pane->pageCount(), 1);
    QVERIFY(!empty.pane->btnNext->isEnabled());
}

void TestReportPreview::zoom()
{
    BankReportFixture f;
    ReportPreview preview(f.report(5));
    preview.resize(700, 800);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    ReportPageView *view = preview.pane->pageView;
    // Fitting the width by default: the page is no wider than the view.
    QVERIFY(view->widget()->width() <= view->viewport()->width());
    preview.pane->setZoomText(u"100%"_s);
    const int width100 = view->widget()->width();
    QCOMPARE(width100, qRound(210 / 25.4 * view->logicalDpiX()));
    preview.pane->setZoomText(u"200"_s);
    QCOMPARE(view->widget()->width(), qRound(420 / 25.4 * view->logicalDpiX()));
    QCOMPARE(preview.pane->cmbZoom->currentText(), u"200%"_s);
    QCOMPARE(view->pageImage().width(), view->widget()->width() * view->devicePixelRatio());
    preview.pane->setZoomText(u"کل صفحه"_s);
    QVERIFY(view->widget()->height() <= view->viewport()->height());
    preview.pane->setZoomText(u"abc"_s); // not a zoom: nothing changes
    QVERIFY(view->widget()->height() <= view->viewport()->height());
}

// The PDF button writes the pages shown; printing goes through the same
// painting on a printer, here one that writes a PDF; a page range prints those pages.
void TestReportPreview::pdfAndPrint()
{
    BankReportFixture f;
    ScriptedDialogs dialogs;
    ReportPreview preview(f.report(90));
    QVERIFY(!preview.pdfClick()); // no name given: nothing written
    QVERIFY(QDir(f.dir.path()).entryList({u"*.pdf"_s}).isEmpty());

    const QString pdf = f.dir.filePath(u"list"_s); // the extension is added
    dialogs.saveFiles << pdf;
    QVERIFY(preview.pdfClick());
    const QMap<QString, QString> info = pdfInfo(pdf + u".pdf"_s);
    QCOMPARE(info.value(u"Pages"_s), u"3"_s);
    QVERIFY2(info.value(u"Page size"_s).endsWith(u"(A4)"_s), qPrintable(info.value(u"Page size"_s)));
    QVERIFY(pageCounter(pdfText(pdf + u".pdf"_s, 3), 3, 3));

    const QString printed = f.dir.filePath(u"printed.pdf"_s);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed);
    preview.setupPrinter(printer);
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
    preview.print(printer);
    QCOMPARE(pdfInfo(printed).value(u"Pages"_s), u"2"_s);
    QVERIFY(pageCounter(pdfText(printed, 1), 2, 3));
    QVERIFY(pdfText(printed, 2).contains(u"4,095,000"_s)); // the grand total of 1,000 .. 90,000
}

// Another paper in page setup lays the report out again: A5 across holds fewer rows a page.
void TestReportPreview::pageSetupLaysOutAgain()
{
    BankReportFixture f;
    ScriptedDialogs dialogs;
    ReportPreview preview(f.report(90));
    preview.pane->setPage(2);
    QVERIFY(preview.applyPageLayout(
        QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(8, 8, 8, 8), QPageLayout::Millimeter)));
    QVERIFY(preview.pane->pageCount() > 3);
    QCOMPARE(preview.pane->lblPages->text(), u"از %1"_s.arg(preview.pane->pageCount()));
    const QString pdf = f.dir.filePath(u"a5.pdf"_s);
    dialogs.saveFiles << pdf;
    QVERIFY(preview.pdfClick());
    QVERIFY2(pdfInfo(pdf).value(u"Page size"_s).startsWith(u"595 x 420"_s),
             qPrintable(pdfInfo(pdf).value(u"Page size"_s)));
    QCOMPARE(pdfInfo(pdf).value(u"Pages"_s).toInt(), preview.pane->pageCount());
    // The template file itself is untouched: page setup is for this print.
    QCOMPARE(ReportTemplate::load(f.templatePath).page.size, u"A4"_s);
}

QTEST_MAIN(TestReportPreview)
#include "tst_reportpreview.moc"
