// The payroll form driven offscreen, as the payslips and as the payroll list,
// over the workbook of tests/data/paylist.

#include "designerdriver.h"
#include "frmpaylist.h"
#include "history/historystore.h"
#include "history/outputhistory.h"
#include "paylistfixture.h"
#include "report/report.h"
#include "report/reportdesigner.h"
#include "report/reportpreview.h"
#include "scripteddialogs.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Everything one test needs. Members are destroyed in reverse order, so the form goes first, while
// the dialogs and the database still exist.
struct FormFixture {
    TestFolder folder;
    ScriptedDialogs dialogs;
    std::unique_ptr<TfrmPayList> form;

    // With false the database keeps its single workshop, the case in which the form chooses by
    // itself.
    explicit FormFixture(bool twoWorkshops)
    {
        folder.connect();
        if (twoWorkshops)
            addPayListWorkshops(folder.dm());
    }
    // Kind is "list" or "fish" and is set before show(), so the form knows its role when it
    // appears. Waiting for the active window makes the later focus checks meaningful.
    void open(const QString &kind)
    {
        form = std::make_unique<TfrmPayList>();
        form->kind = kind;
        form->show();
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    // Moving the focus in and out imitates a user: the form takes over the typed numbers when the
    // field is left, not while the text is being set.
    void chooseSites(const QString &sites)
    {
        form->cxButtonEdit1->setFocus();
        form->cxButtonEdit1->setText(sites);
        form->cxMaskEdit1->setFocus();
    }
};

} // namespace

class TestFrmPayList : public QObject {
    Q_OBJECT

private slots:
    void onlyWorkshopChosenByItself();
    void payslipsOfTwoWorkshops();
    void checksBeforeTheShow();
    void missingTemplateOpensAnEmptyDesigner();
};

void TestFrmPayList::onlyWorkshopChosenByItself()
{
    FormFixture f(false);
    f.open(u"list"_s);
    QCOMPARE(f.form->cxButton1->text(), u"نمايش ليست حقوق"_s);
    QCOMPARE(f.form->cxButtonEdit1->text(), u"1"_s);
    QCOMPARE(f.form->cxCurrencyEdit3->text(), u"4"_s);
    // The workshop is settled already, so the focus starts at the next thing to fill in, the year
    // and month.
    QCOMPARE(QApplication::focusWidget(), f.form->cxMaskEdit1);
    QVERIFY(!f.form->cxButtonEdit2->isEnabled());
}

// The payslips of workshops 1 and 2 in the preview: a page per employee; the
// year and month stored only for a single workshop.
void TestFrmPayList::payslipsOfTwoWorkshops()
{
    FormFixture f(true);
    f.open(u"fish"_s);
    QCOMPARE(f.form->cxButton1->text(), u"نمايش فيش حقوقي"_s);
    // With two workshops the form must not choose for the user.
    QVERIFY(f.form->cxButtonEdit1->text().isEmpty());
    // The reversed order is deliberate: the record below must keep the text "2,1" as typed.
    f.chooseSites(u"2,1"_s);
    QCOMPARE(f.form->cxCurrencyEdit4->text(), u"6"_s); // workshop 1's settings
    f.form->cxMaskEdit1->setText(u"140311"_s);
    QTest::mouseClick(f.form->cxButton1, Qt::LeftButton);
    // On failure the dialog texts are printed, since a refused show gives its reason there.
    QVERIFY2(f.form->lastPreview, qPrintable(f.dialogs.texts().join(u" | "_s)));
    const Report &report = f.form->lastPreview->report();
    QCOMPARE(report.pageCount(), 5);
    QCOMPARE(report.datasets().first()->rowCount(), 5);
    // Two workshops were chosen, so workshop 1 must not have taken over the new month; the single
    // choice further down does store it.
    QVERIFY(SiteStore(f.folder.dm()).find(1)->ym != u"140311"_s);
    // The PDF saved from the preview is put on the office's record.
    const QString pdf = f.folder.path() + u"/payslips.pdf"_s;
    // The answer for the save dialog has to be queued before pdfClick() asks for it.
    f.dialogs.saveFiles << pdf;
    QVERIFY(f.form->lastPreview->pdfClick());
    const QList<OutputRecord> records = HistoryStore(f.folder.dm()).records();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first().kind, outputkind::payslips);
    QCOMPARE(records.first().sites, u"2,1"_s);
    QCOMPARE(records.first().ym, u"140311"_s);
    QCOMPARE(records.first().employees, 5);
    QCOMPARE(records.first().path, QFileInfo(pdf).absoluteFilePath());
    // The sum is worked out again from the file on disk, so the record must match what was really
    // written.
    QCOMPARE(records.first().sha256, OutputHistory::sha256(pdf));
    f.form->lastPreview->close();
    // Waits until the closed preview is gone, so that the next check of lastPreview can only be
    // met by a new one.
    QTRY_VERIFY(!f.form->lastPreview);

    f.chooseSites(u"1"_s);
    f.form->cxMaskEdit1->setText(u"140311"_s);
    QTest::mouseClick(f.form->cxButton1, Qt::LeftButton);
    QVERIFY(f.form->lastPreview);
    QCOMPARE(SiteStore(f.folder.dm()).find(1)->ym, u"140311"_s);
    f.form->lastPreview->close();
}

void TestFrmPayList::checksBeforeTheShow()
{
    // Two workshops, so that none is filled in and the first check can fail.
    FormFixture f(true);
    f.open(u"list"_s);
    QTest::mouseClick(f.form->cxButton1, Qt::LeftButton);
    QCOMPARE(f.dialogs.texts(), QStringList{u"ابتدا کارگاه را انتخاب نماييد"_s});
    // The focus goes to the field that has to be filled in.
    QCOMPARE(QApplication::focusWidget(), f.form->cxButtonEdit1);

    // Drops the first message, as the next comparison expects exactly one text.
    f.dialogs.clear();
    f.chooseSites(u"2"_s);
    f.form->cxMaskEdit1->clear();
    QTest::mouseClick(f.form->cxButton1, Qt::LeftButton);
    QCOMPARE(f.dialogs.texts(), QStringList{u"سال و ماه بايد وارد شود"_s});
    QVERIFY(!f.form->lastPreview);

    // A number cell that is no number: named, and no preview.
    f.dialogs.clear();
    QSqlQuery q(f.folder.dm().UniConnection1());
    // Moves workshop 1's range to rows 10 and 11 of the sheet; row 11 holds the bad loan cell, and
    // the message must name that row and column.
    TDM::run(q, u"update site set start_no = 10, end_no = 11 where site_code = 1"_s);
    f.chooseSites(u"1"_s);
    f.form->cxMaskEdit1->setText(u"140311"_s);
    QTest::mouseClick(f.form->cxButton1, Qt::LeftButton);
    QVERIFY(f.dialogs.lastText().contains(u"کارگاه 1 ، رديف 11 : وام (VAM) عدد نيست"_s));
    QVERIFY(!f.form->lastPreview);
}

// "تغيير گزارش" without the show's checks: a missing template is said and
// named, and the designer opens on an empty report with the records.
void TestFrmPayList::missingTemplateOpensAnEmptyDesigner()
{
    FormFixture f(true);
    const QString path = f.folder.file(u"reports/paylist1.rtpl"_s);
    // Only the copy in the test folder is removed.
    QVERIFY(QFile::remove(path));
    f.open(u"list"_s);
    f.chooseSites(u"1,2"_s);
    f.form->cxMaskEdit1->clear(); // no year and month check here
    f.form->cxMaskEdit1->setText(u"140311"_s);
    // Minus one means that the designer has not opened yet; 0 would not do, because 0 bands is an
    // expected result.
    int rows = -1;
    qsizetype bands = -1;
    QString file;
    // Set up before the click that opens the designer. The values are copied out here, while the
    // designer and its report surely exist.
    onDesigner([&](ReportDesigner &designer) {
        rows = designer.report().datasets().first()->rowCount();
        bands = designer.report().reportTemplate().bands.size();
        file = designer.report().reportTemplate().filePath;
    });
    QTest::mouseClick(f.form->cxButton3, Qt::LeftButton);
    // Polls until the callback has run. The five records are there although the template is
    // missing.
    QTRY_COMPARE(rows, 5);
    QCOMPARE(bands, 0);
    // The empty template keeps the path of the missing file.
    QCOMPARE(file, path);
    QVERIFY(f.dialogs.texts().first().contains(u"paylist1.rtpl"_s));
    QCOMPARE(f.dialogs.shown.first().kind, TMsgDlgType::mtWarning);
}

QTEST_MAIN(TestFrmPayList)
#include "tst_frmpaylist.moc"
