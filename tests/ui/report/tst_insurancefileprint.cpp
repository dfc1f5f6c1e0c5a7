// Printing an insurance file pair from the viewer: the preview opens on the
// pair, a click on the title asks for a new one and lays the pages out again.

#include "insurance/insurancefilereport.h"
#include "pdftools.h"
#include "pythonrun.h"
#include "report/insurancefileprint.h"
#include "report/report.h"
#include "report/reportpageview.h"
#include "report/reportpreview.h"
#include "report/reportpreviewpane.h"
#include "scripteddialogs.h"
#include "testfolder.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Both tests read the pairs that initTestCase() writes once into m_pairs. Qt Test runs it before
// them and skips them if it fails.
class TestInsuranceFilePrint : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void clickTheTitleToRetypeIt();
    void errorGoesToTheMessageDialog();

private:
    QTemporaryDir m_pairs;
    QString worker() const { return m_pairs.filePath(u"clean/DSKWOR00.DBF"_s); }
    QString header() const { return m_pairs.filePath(u"clean/DSKKAR00.DBF"_s); }
};

void TestInsuranceFilePrint::initTestCase()
{
    const PythonRun run = runPython(u"bimefile/make_pairs.py"_s, {m_pairs.path()});
    QVERIFY2(run.status == 0, run.err.constData());
}

void TestInsuranceFilePrint::clickTheTitleToRetypeIt()
{
    TestFolder folder(false);
    ScriptedDialogs dialogs;
    // QPointer turns null if the window is deleted, so a preview that is gone cannot be mistaken
    // for a live one.
    QPointer<ReportPreview> preview = print_insurance_file(nullptr, worker(), header());
    QVERIFY(preview);
    QVERIFY(QTest::qWaitForWindowExposed(preview));
    ReportPageView *view = preview->pane->pageView;
    // The rectangle is used in the page widget's coordinates, which is why the clicks below go to
    // pageWidget().
    const QRect title = view->shownRectOf(insurance_report_title_item());
    QVERIFY(!title.isEmpty());

    // A click beside the title asks nothing.
    QTest::mouseClick(view->pageWidget(), Qt::LeftButton, {}, title.bottomLeft() + QPoint(0, title.height() * 3));
    // The point was three title heights under the lower left corner: for a title 20 pixels high,
    // 60 pixels down.
    QVERIFY(dialogs.inputsAsked.isEmpty());

    // Cancelled: the title stays.
    QTest::mouseClick(view->pageWidget(), Qt::LeftButton, {}, title.center());
    // No text has been queued in dialogs.inputs yet, so this question ends as a cancel.
    QCOMPARE(dialogs.inputsAsked.size(), 1);
    const QString printed = insurance_report_title(preview->report()); // month, year, workshop
    QVERIFY2(printed.startsWith(u"ليست بيمه ماه "_s) && printed.contains(u" کارگاه "_s), qPrintable(printed));
    // In order: the caption, the prompt and the text offered for editing, which is the current
    // title.
    const QStringList asked{u"تغيير عنوان گزارش"_s, u"عنوان گزارش :"_s, printed};
    QCOMPARE(dialogs.inputsAsked.first(), asked);
    QCOMPARE(insurance_report_title(preview->report()), asked.last());

    // Typed: the pages are laid out again with it at once, brackets and all.
    const QString typed = u"ليست بيمه آذر [کارگاه نمونه]"_s;
    // Square brackets mark a field in a template, so this title proves that typed text is printed
    // as it is and not looked up.
    dialogs.inputs = {typed};
    QTest::mouseClick(view->pageWidget(), Qt::LeftButton, {}, title.center());
    QCOMPARE(dialogs.inputsAsked.size(), 2);
    QCOMPARE(dialogs.inputsAsked.last().last(), asked.last());
    // Read from the placed items of the first page, not from the report's title, to prove the new
    // layout. With no such item it stays empty and the comparison fails.
    QString shown;
    for (const ReportPlacedItem &placed : preview->report().document().pages.first().items) {
        if (placed.item->name == insurance_report_title_item())
            shown = placed.text;
    }
    QCOMPARE(shown, typed);
    QTemporaryDir out;
    const QString pdf = out.filePath(u"list.pdf"_s);
    preview->report().exportPdf(pdf);
    // Spaces are dropped because text extraction may space the words differently.
    QVERIFY(pdfText(pdf).remove(u' ').contains(u"کارگاهنمونه"_s));
    QVERIFY(dialogs.shown.isEmpty());
    preview->close();
}

void TestInsuranceFilePrint::errorGoesToTheMessageDialog()
{
    TestFolder folder(false);
    ScriptedDialogs dialogs;
    // The header is the good one, so only the worker path can cause the error.
    QVERIFY(!print_insurance_file(nullptr, m_pairs.filePath(u"clean/gone.dbf"_s), header()));
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown.first().kind, TMsgDlgType::mtError);
}

QTEST_MAIN(TestInsuranceFilePrint)
#include "tst_insurancefileprint.moc"
