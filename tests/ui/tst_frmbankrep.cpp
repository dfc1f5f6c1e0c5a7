// The bank transfer form driven offscreen over the workbook of tests/data/bank.

#include "bankfixture.h"
#include "data/bankstore.h"
#include "data/sitestore.h"
#include "frmbankrep.h"
#include "progressstrip.h"
#include "report/report.h"
#include "report/reportpreview.h"
#include "scripteddialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct FormFixture {
    TestFolder folder;
    ScriptedDialogs dialogs;
    QTemporaryDir dest;
    std::unique_ptr<TfrmBankRep> form;

    explicit FormFixture(bool bankWorkshops)
    {
        folder.connect();
        if (bankWorkshops)
            addBankWorkshops(folder.dm());
    }
    void open()
    {
        form = std::make_unique<TfrmBankRep>();
        form->show();
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    // Types the workshops and leaves the box, as a user would.
    void chooseSites(const QString &sites)
    {
        form->cxButtonEdit1->setFocus();
        form->cxButtonEdit1->setText(sites);
        form->edtExcelPassword->setFocus();
    }
    void chooseBank(qint64 id) { form->cxLookupComboBox1->setCurrentIndex(form->cxLookupComboBox1->findData(id)); }
    void run() { QTest::mouseClick(form->cxButton1, Qt::LeftButton); }
};

} // namespace

class TestFrmBankRep : public QObject {
    Q_OBJECT

private slots:
    void onlyWorkshopChosenByItself();
    void fileOfTwoWorkshops();
    void checksMoveTheFocus();
    void cancelKeepsThePreviousFile();
    void emptyListIsNoSuccess();
    void listOfTwoWorkshops();
    void missingListTemplate();
    void stopWhileLayingOut();
};

// One workshop in the database: it is chosen, its settings shown and its last
// bank selected; the series box shows only for the numbered formats.
void TestFrmBankRep::onlyWorkshopChosenByItself()
{
    FormFixture f(false);
    QSqlQuery q(f.folder.dm().UniConnection1());
    TDM::run(q, u"update site set bank_id = 1 where site_code = 1"_s);
    f.open();
    QCOMPARE(f.form->cxButtonEdit1->text(), u"1"_s);
    QCOMPARE(f.form->cxCurrencyEdit3->text(), u"4"_s);
    QCOMPARE(f.form->cxCurrencyEdit4->text(), u"23"_s);
    QVERIFY(!f.form->cxButtonEdit2->isEnabled() && !f.form->cxCurrencyEdit2->isEnabled());
    QCOMPARE(f.form->cxLookupComboBox1->count(), 13);
    QCOMPARE(f.form->cxLookupComboBox1->currentData().toInt(), 1);
    QCOMPARE(QApplication::focusWidget(), f.form->cxLookupComboBox1);
    QVERIFY(f.form->cxCurrencyEdit1->isVisible());
    QCOMPARE(f.form->cxCurrencyEdit1->text(), u"1"_s); // no series stored yet
    f.chooseBank(11);                                  // tejarat numbers nothing
    QVERIFY(!f.form->cxCurrencyEdit1->isVisible() && !f.form->lblSeries->isVisible());
    QVERIFY(!f.form->progressStrip->isVisible());
    QCOMPARE(f.form->edtExcelPassword->echoMode(), QLineEdit::Password);
}

// Two workshops, the settings of the lower code shown, the deposit date of the
// box in the file, the bank remembered only for a single workshop.
void TestFrmBankRep::fileOfTwoWorkshops()
{
    FormFixture f(true);
    f.open();
    QVERIFY(f.form->cxButtonEdit1->text().isEmpty());
    f.chooseSites(u"4,3"_s);
    QCOMPARE(f.form->cxCurrencyEdit3->text(), u"2"_s); // workshop 3
    QCOMPARE(f.form->cxCurrencyEdit4->text(), u"5"_s);
    f.chooseBank(11);
    f.form->edtDate->clear();
    for (const QChar c : u"۱۴۰۳/۱۱/۲۹"_s) { // typed on a Persian keyboard
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(f.form->edtDate, &key);
    }
    QCOMPARE(f.form->edtDate->text(), u"۱۴۰۳/۱۱/۲۹"_s);
    const QString out = f.dest.filePath(u"tejarat.txt"_s);
    f.dialogs.saveFiles << out;
    f.run();
    QVERIFY2(f.dialogs.lastText().startsWith(u"با موفقيت خاتمه يافت"_s), qPrintable(f.dialogs.lastText()));
    QCOMPARE(bytesOf(out), QByteArray("00000000000000008500000031129\r\n"
                                      "00012345670000002500000031129\r\n"
                                      "00000007770000003000000031129\r\n"
                                      "00000040010000001000000031129\r\n"
                                      "00000040020000002000000031129\r\n"));
    QVERIFY(f.form->lblResult->text().contains(u"8,500,000"_s));
    QVERIFY(SiteStore(f.folder.dm()).find(3)->bank_id.isNull());

    f.chooseSites(u"3"_s);
    f.chooseBank(11);
    f.dialogs.saveFiles << out;
    f.run();
    QCOMPARE(SiteStore(f.folder.dm()).find(3)->bank_id.toInt(), 11);
}

void TestFrmBankRep::checksMoveTheFocus()
{
    FormFixture f(true);
    f.open();
    f.chooseSites(u"3"_s);
    f.run();
    QCOMPARE(f.dialogs.texts(), QStringList{u"بانك را انتخاب نماييد"_s});
    QVERIFY(f.form->cxLookupComboBox1->view()->isVisible()); // its list dropped down
    f.form->cxLookupComboBox1->hidePopup();
    QCOMPARE(QApplication::focusWidget(), f.form->cxLookupComboBox1);

    f.dialogs.clear();
    f.chooseBank(11);
    f.form->edtDate->setText(u"14031301"_s);
    f.run();
    QCOMPARE(f.dialogs.texts().size(), 1);
    QVERIFY(f.dialogs.lastText().startsWith(u"تاريخ واريز بايد به شکل 1403/11/29 باشد"_s));
    QCOMPARE(QApplication::focusWidget(), f.form->edtDate);

    // A small letter in a workshop not chosen stops the run.
    f.dialogs.clear();
    f.form->edtDate->setText(u"14031129"_s);
    QSqlQuery q(f.folder.dm().UniConnection1());
    TDM::run(q, u"update dskwor set excel_col = 'k' where site_code = 4 and bime_field = 'NET_AMT'"_s);
    f.run();
    QVERIFY(f.dialogs.lastText().endsWith(u"\r\nکد سايت : 4"_s));
    QCOMPARE(QApplication::focusWidget(), f.form->cxButtonEdit1);
}

// The cancel button of the status area stops the run while the rows are read:
// the previous file stays, nothing else is left, the form says so.
void TestFrmBankRep::cancelKeepsThePreviousFile()
{
    FormFixture f(true);
    f.open();
    f.chooseSites(u"3,4"_s);
    f.chooseBank(8); // mellat
    const QString out = f.dest.filePath(u"mellat.txt"_s);
    {
        QFile old(out);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("previous file");
    }
    f.dialogs.saveFiles << out;
    QStringList stages;
    QObject::connect(f.form->progressStrip, &ProgressStrip::reported, f.form.get(), [&](const QString &stage) {
        QVERIFY(f.form->progressStrip->isVisible());
        stages << stage;
        if (stage.startsWith(u"خواندن رديف هاي کارگاه"_s))
            QTest::mouseClick(f.form->progressStrip->btnCancel, Qt::LeftButton);
    });
    f.run();
    QVERIFY(stages.contains(u"خواندن رديف هاي کارگاه 3"_s));
    QVERIFY(!stages.contains(u"خواندن رديف هاي کارگاه 4"_s));
    QCOMPARE(f.dialogs.lastText(), Cancelled().message());
    QCOMPARE(bytesOf(out), QByteArray("previous file"));
    QCOMPARE(QDir(f.dest.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{u"mellat.txt"_s});
    QVERIFY(!f.form->progressStrip->isVisible());
    QVERIFY(f.form->lblResult->text().isEmpty());

    // The next run is not stopped by the last one's cancel.
    f.dialogs.saveFiles << out;
    QObject::disconnect(f.form->progressStrip, &ProgressStrip::reported, nullptr, nullptr);
    f.run();
    QVERIFY(f.dialogs.lastText().startsWith(u"با موفقيت خاتمه يافت"_s));
}

// No employee with a positive amount: no file and a message, not a success.
void TestFrmBankRep::emptyListIsNoSuccess()
{
    FormFixture f(true);
    setSiteRows(f.folder.dm(), 3, 3, 4);
    f.open();
    f.chooseSites(u"3"_s);
    f.chooseBank(6); // sepah
    const QString out = f.dest.filePath(u"sepah.txt"_s);
    f.dialogs.saveFiles << out;
    f.run();
    QVERIFY(f.dialogs.lastText().contains(u"فايل بانک تهيه نشد"_s));
    QVERIFY(!QFile::exists(out));
    QVERIFY(f.form->lblResult->text().isEmpty());
}

// "نمايش ليست": the payments of both workshops, workshop 3's first, in the
// preview of the template "bank", with their sum.
void TestFrmBankRep::listOfTwoWorkshops()
{
    FormFixture f(true);
    f.open();
    f.chooseSites(u"3,4"_s);
    QTest::mouseClick(f.form->cxButton3, Qt::LeftButton);
    QCOMPARE(f.dialogs.texts(), QStringList{u"بانك را انتخاب نماييد"_s}); // although the list names no bank
    QVERIFY(!f.form->lastPreview);
    f.form->cxLookupComboBox1->hidePopup();

    f.dialogs.clear();
    f.chooseBank(11);
    QTest::mouseClick(f.form->cxButton3, Qt::LeftButton);
    QVERIFY2(f.dialogs.texts().isEmpty(), qPrintable(f.dialogs.texts().join(u" | "_s)));
    QVERIFY(f.form->lastPreview);
    const ReportDocument &doc = f.form->lastPreview->report().document();
    QCOMPARE(doc.pageCount(), 1);
    QStringList amounts;
    QStringList texts;
    for (const ReportPlacedItem &placed : doc.pages.at(0).items) {
        if (placed.item->text == u"[مبلغ]"_s)
            amounts << placed.text;
        texts << placed.text;
    }
    QCOMPARE(amounts, (QStringList{u"2,500,000"_s, u"3,000,000"_s, u"1,000,000"_s, u"2,000,000"_s}));
    QVERIFY(texts.contains(u"8,500,000"_s));
    QVERIFY(texts.contains(u"صفحه : 1 از 1"_s));
    f.form->lastPreview->close();
    QTRY_VERIFY(!f.form->lastPreview);

    // No payment: the list's page with its headers and no rows.
    setSiteRows(f.folder.dm(), 3, 3, 4);
    f.chooseSites(u"3"_s);
    f.chooseBank(11);
    QTest::mouseClick(f.form->cxButton3, Qt::LeftButton);
    QVERIFY(f.form->lastPreview);
    QCOMPARE(f.form->lastPreview->report().datasets().first()->rowCount(), 0);
    QCOMPARE(f.form->lastPreview->report().pageCount(), 1);
    f.form->lastPreview->close();
}

// A missing template says so and names its file; nothing is shown.
void TestFrmBankRep::missingListTemplate()
{
    FormFixture f(true);
    QVERIFY(QFile::remove(f.folder.file(u"reports/bank.rtpl"_s)));
    f.open();
    f.chooseSites(u"3"_s);
    f.chooseBank(11);
    QTest::mouseClick(f.form->cxButton3, Qt::LeftButton);
    QCOMPARE(f.dialogs.shown.size(), 1);
    QVERIFY2(f.dialogs.lastText().contains(u"bank.rtpl"_s), qPrintable(f.dialogs.lastText()));
    QVERIFY(!f.form->lastPreview);
}

// The layout reports to the status area: its stop button ends the run with no preview.
void TestFrmBankRep::stopWhileLayingOut()
{
    FormFixture f(true);
    f.open();
    f.chooseSites(u"3,4"_s);
    f.chooseBank(11);
    QObject::connect(f.form->progressStrip, &ProgressStrip::reported, f.form.get(), [&f](const QString &stage) {
        if (stage == u"شمارش صفحات گزارش"_s)
            f.form->progressStrip->btnCancel->click();
    });
    QTest::mouseClick(f.form->cxButton3, Qt::LeftButton);
    QCOMPARE(f.dialogs.texts(), QStringList{Cancelled().message()});
    QVERIFY(!f.form->lastPreview);
}

QTEST_MAIN(TestFrmBankRep)
#include "tst_frmbankrep.moc"
