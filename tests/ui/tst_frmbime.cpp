#include "insurancefixture.h"
#include "data/messages.h"
#include "dbase/dbftable.h"
#include "frmbime.h"
#include "pdftools.h"
#include "progressstrip.h"
#include "report/report.h"
#include "report/reportdesigner.h"
#include "report/reportpreview.h"
#include "report/reportpreviewpane.h"
#include "designerdriver.h"
#include "scripteddialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Types text as a Persian keyboard would: key events that carry the characters
// (QTest's own key clicks know only ASCII).
void typeText(QWidget *box, const QString &text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &release);
    }
}

int records(const QString &folder, const QString &name)
{
    DbfTable t;
    t.open(folder, name, true);
    return t.recordCount();
}

struct FormFixture {
    TestFolder folder;
    ScriptedDialogs dialogs;
    QTemporaryDir dest;
    std::unique_ptr<TfrmBime> form;

    explicit FormFixture(bool secondWorkshop)
    {
        folder.connect();
        if (secondWorkshop)
            addTestWorkshop(folder.dm());
        form = std::make_unique<TfrmBime>();
        form->show();
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    void chooseWorkshop2()
    {
        // Leaving the workshop box restores the workshop's settings.
        form->cxButtonEdit1->setFocus();
        form->cxButtonEdit1->setText(u"2"_s);
        form->cxListNo->setFocus();
        form->cxButtonEdit2->setText(TestFolder::testData(u"insurance/payroll.xlsx"_s));
        form->cxMaskEdit1->setText(u"140309"_s);
        form->cxComboBox1->setCurrentIndex(0); // the workshop has no saved kind or number
        form->cxListNo->setText(u"1"_s);
        form->cxButtonEdit3->setText(dest.path());
    }
};


QString field(const Report &report, const QString &alias)
{
    const auto &ds = report.datasets().first();
    return ds->value(0, ds->fieldIndex(alias)).toString();
}

} // namespace

class TestFrmBime : public QObject {
    Q_OBJECT

private slots:
    void sampleWorkshopFromTheShippedDatabase()
    {
        FormFixture f(false);
        // The only workshop is chosen by itself and its settings restored.
        QCOMPARE(f.form->cxButtonEdit1->text(), u"1"_s);
        QCOMPARE(QApplication::focusWidget(), f.form->cxComboBox1);
        QVERIFY(f.form->cxCheckBox1->isChecked());
        QVERIFY(!f.form->cxEndNo->isEnabled());
        QVERIFY(f.form->cxSheet->isReadOnly() && !f.form->cxSheet->isEnabled());
        f.form->cxButtonEdit2->setText(f.folder.file(u"1390/payroll.xlsx"_s));
        f.form->cxButtonEdit3->setText(f.dest.path());
        QTest::mouseClick(f.form->cxButton1, Qt::LeftButton);
        QCOMPARE(f.dialogs.texts().last(), u"با موفقيت انجام شد"_s);
        QVERIFY(records(f.dest.path(), u"dskwor00.dbf"_s) > 0);
        QCOMPARE(records(f.dest.path(), u"dskkar00.dbf"_s), 1);
    }

    void boxesAndChecks()
    {
        FormFixture f(true);
        QVERIFY(f.form->cxButtonEdit1->text().isEmpty()); // two workshops: nothing chosen
        QCOMPARE(f.form->cxComboBox1->count(), 3);
        QCOMPARE(f.form->cxComboBox2->count(), 12);
        QCOMPARE(f.form->cxComboBox2->itemText(9), u"ليست جانبازان 25%"_s);
        f.chooseWorkshop2();
        QCOMPARE(f.form->cxStartNo->text(), u"4"_s);
        QCOMPARE(f.form->cxEndNo->text(), u"7"_s);
        QVERIFY(!f.form->cxCheckBox1->isChecked());

        // A failed check shows its message and puts the focus in its box.
        f.form->cxMaskEdit1->setText(u"140313"_s);
        QTest::mouseClick(f.form->cxButton1, Qt::LeftButton);
        QCOMPARE(f.dialogs.texts(), QStringList{u"ماه اشتباه است"_s});
        QCOMPARE(QApplication::focusWidget(), f.form->cxMaskEdit1);

        f.dialogs.clear();
        f.form->cxMaskEdit1->setText(u"140309"_s);
        f.form->cxButtonEdit3->clear();
        QTest::mouseClick(f.form->cxButton1, Qt::LeftButton);
        QCOMPARE(f.dialogs.texts(), QStringList{u"مسير تهيه فايل هاي بيمه بايد انتخاب شود"_s});
        QCOMPARE(QApplication::focusWidget(), f.form->cxButtonEdit3);

        // Smart end detection empties and disables the end row box; the list still reads four rows.
        f.dialogs.clear();
        f.form->cxButtonEdit3->setText(f.dest.path());
        f.form->cxCheckBox1->setChecked(true);
        QVERIFY(f.form->cxEndNo->text().isEmpty());
        QVERIFY(!f.form->cxEndNo->isEnabled());
        QTest::mouseClick(f.form->cxButton1, Qt::LeftButton);
        QCOMPARE(f.dialogs.texts().last(), u"با موفقيت انجام شد"_s);
        QCOMPARE(records(f.dest.path(), u"dskwor00.dbf"_s), 4);
        QCOMPARE(f.form->list().female_num, 2);
        f.form->cxCheckBox1->setChecked(false);
        QVERIFY(f.form->cxEndNo->isEnabled());
        QVERIFY(f.form->cxEndNo->text().isEmpty());
    }

    void previousPairSurvives()
    {
        FormFixture f(true);
        f.chooseWorkshop2();
        QTest::mouseClick(f.form->cxButton1, Qt::LeftButton);
        QCOMPARE(records(f.dest.path(), u"dskwor00.dbf"_s), 4);
        QVERIFY(f.form->lblResult->text().contains(u"تعداد کارکنان : 4 (مرد 1 ، زن 2)"_s));
        const QByteArray worker = bytesOf(f.dest.filePath(u"dskwor00.dbf"_s));
        const QByteArray header = bytesOf(f.dest.filePath(u"dskkar00.dbf"_s));
        f.form->cxMaskEdit1->setText(u"140310"_s); // every record would change

        // No to the replace question: nothing changes, no success.
        f.dialogs.clear();
        f.dialogs.answers = {mrNo};
        QTest::mouseClick(f.form->cxButton1, Qt::LeftButton);
        QCOMPARE(f.dialogs.shown.size(), 1);
        QVERIFY(f.form->lblResult->text().isEmpty());

        // A faulty row: every problem in one message, the pair untouched.
        f.dialogs.clear();
        f.form->cxStartNo->setText(u"20"_s);
        f.form->cxEndNo->setText(u"22"_s);
        QTest::mouseClick(f.form->cxButton1, Qt::LeftButton);
        QCOMPARE(f.dialogs.lastText().count(u"\r\n"_s), 3);
        QVERIFY(f.dialogs.lastText().contains(u"DSW_ROOZ"_s));

        // A file that is no workbook, and a wrong password: the reader's error.
        f.form->cxStartNo->setText(u"4"_s);
        f.form->cxEndNo->setText(u"7"_s);
        for (const QString &book : {f.folder.file(u"payroll.db"_s), TestFolder::testData(u"sheets/encrypted/agile.xlsx"_s)}) {
            f.dialogs.clear();
            f.form->cxButtonEdit2->setText(book);
            f.form->edtExcelPassword->setText(u"wrong"_s);
            QTest::mouseClick(f.form->cxButton1, Qt::LeftButton);
            QCOMPARE(f.dialogs.shown.last().kind, TMsgDlgType::mtError);
        }
        // Stopped from the status area while the rows are read (the replace
        // question answered first): the pair as it was.
        f.dialogs.clear();
        f.form->cxButtonEdit2->setText(TestFolder::testData(u"insurance/payroll.xlsx"_s));
        f.form->edtExcelPassword->clear();
        QObject::connect(f.form->progressStrip, &ProgressStrip::reported, f.form.get(), [&f](const QString &stage) {
            if (stage == u"خواندن رديف هاي اکسل"_s)
                f.form->progressStrip->btnCancel->click();
        });
        QTest::mouseClick(f.form->cxButton1, Qt::LeftButton);
        QCOMPARE(f.dialogs.lastText(), Cancelled().message());
        QVERIFY(f.form->lblResult->text().isEmpty());

        QCOMPARE(bytesOf(f.dest.filePath(u"dskwor00.dbf"_s)), worker);
        QCOMPARE(bytesOf(f.dest.filePath(u"dskkar00.dbf"_s)), header);
        QCOMPARE(QDir(f.dest.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
    }

    void endRowSurvivesWorkshopChange()
    {
        // From a workshop with smart end detection to one without: its end row shows.
        FormFixture f(true);
        f.form->cxButtonEdit1->setFocus();
        f.form->cxButtonEdit1->setText(u"1"_s);
        f.form->cxListNo->setFocus();
        QVERIFY(f.form->cxCheckBox1->isChecked() && !f.form->cxEndNo->isEnabled());
        f.form->cxButtonEdit1->setFocus();
        f.form->cxButtonEdit1->setText(u"2"_s);
        f.form->cxListNo->setFocus();
        QVERIFY(!f.form->cxCheckBox1->isChecked());
        QVERIFY(f.form->cxEndNo->isEnabled());
        QCOMPARE(f.form->cxEndNo->text(), u"7"_s);
    }

    void persianDigitsInBoxes()
    {
        FormFixture f(true);
        f.chooseWorkshop2();
        for (QLineEdit *box : {f.form->cxStartNo, f.form->cxEndNo, f.form->cxListNo})
            box->clear();
        typeText(f.form->cxStartNo, u"\u06F4"_s); // ۴
        typeText(f.form->cxEndNo, u"\u06F7"_s);   // ۷
        typeText(f.form->cxListNo, u"\u0661"_s);  // Arabic-Indic 1
        QCOMPARE(f.form->cxStartNo->text(), u"\u06F4"_s);
        f.form->cxMaskEdit1->clear();
        f.form->cxMaskEdit1->setCursorPosition(0);
        typeText(f.form->cxMaskEdit1, u"\u06F1\u06F4\u06F0\u06F3\u06F0\u06F9"_s);
        QTest::mouseClick(f.form->cxButton1, Qt::LeftButton);
        QVERIFY2(f.dialogs.texts().contains(u"با موفقيت انجام شد"_s), qPrintable(f.dialogs.texts().join(u" | "_s)));
        QCOMPARE(records(f.dest.path(), u"dskwor00.dbf"_s), 4);
    }

    // The letter of the list just written, in the preview; the workshop's name
    // as stored (an apostrophe too). A failed run after it prints nothing, and
    // the designer then opens with the printed letter's row.
    void letterAfterTheRun()
    {
        FormFixture f(true);
        QSqlQuery q(f.folder.dm().UniConnection1());
        TDM::run(q, u"update site set site_name = :n where site_code = 2"_s, {{u"n"_s, u"کارگاه 'آزمون'"_s}});
        f.chooseWorkshop2();
        QCOMPARE(f.form->cxButton3->text(), u"چاپ  فرم بيمه"_s);
        QTest::mouseClick(f.form->cxButton3, Qt::LeftButton);
        QCOMPARE(f.dialogs.texts().last(), u"با موفقيت انجام شد"_s);
        QVERIFY(f.form->lastPreview);
        Report &letter = f.form->lastPreview->report();
        QCOMPARE(f.form->lastPreview->pane->pageCount(), 1);
        QCOMPARE(field(letter, u"نام کارگاه"_s), u"کارگاه 'آزمون'"_s);
        QCOMPARE(field(letter, u"ماه"_s), u"آذر"_s);
        QCOMPARE(field(letter, u"تعداد زن"_s), u"2"_s);
        const QString pdf = f.dest.filePath(u"letter.pdf"_s);
        f.dialogs.saveFiles << pdf;
        QVERIFY(f.form->lastPreview->pdfClick());
        QVERIFY(pdfText(pdf).contains(u"کارگاه 'آزمون'"_s));

        f.form->lastPreview->close();
        QTRY_VERIFY(!f.form->lastPreview);
        f.dialogs.clear();
        f.form->cxMaskEdit1->setText(u"140313"_s);
        QTest::mouseClick(f.form->cxButton3, Qt::LeftButton);
        QCOMPARE(f.dialogs.texts(), QStringList{u"ماه اشتباه است"_s});
        QVERIFY(!f.form->lastPreview);

        QString shownName;
        QString shownFile;
        onDesigner([&](ReportDesigner &d) {
            shownName = field(d.report(), u"نام کارگاه"_s);
            shownFile = d.reportTemplate().filePath;
        });
        QTest::mouseClick(f.form->cxButton4, Qt::LeftButton);
        QCOMPARE(shownName, u"کارگاه 'آزمون'"_s);
        QCOMPARE(shownFile, QFileInfo(f.folder.file(u"reports/bime_letter.rtpl"_s)).absoluteFilePath());
    }

    // The letter when the month's pair is already in the destination: No to
    // replacing it prints the letter from the pair as it stands, asking
    // nothing more and leaving both files byte for byte; a pair of another
    // month is refused, naming what differs.
    void letterFromTheKeptPair()
    {
        FormFixture f(true);
        f.chooseWorkshop2();
        QTest::mouseClick(f.form->cxButton1, Qt::LeftButton);
        QCOMPARE(f.dialogs.texts().last(), u"با موفقيت انجام شد"_s);
        const QString worker = f.dest.filePath(u"dskwor00.dbf"_s), header = f.dest.filePath(u"dskkar00.dbf"_s);
        const QByteArray workerBytes = bytesOf(worker), headerBytes = bytesOf(header);
        const int men = f.form->list().male_num;

        f.dialogs.clear();
        f.dialogs.answers = {mrNo};
        QTest::mouseClick(f.form->cxButton3, Qt::LeftButton);
        QCOMPARE(f.dialogs.shown.size(), 1);
        QCOMPARE(f.dialogs.shown.first().kind, TMsgDlgType::mtConfirmation);
        QVERIFY(f.form->lastPreview);
        Report &letter = f.form->lastPreview->report();
        QCOMPARE(field(letter, u"ماه"_s), u"آذر"_s);
        QCOMPARE(field(letter, u"سال"_s), u"3"_s);
        QCOMPARE(field(letter, u"تعداد"_s), u"4"_s);
        QCOMPARE(field(letter, u"تعداد زن"_s), u"2"_s);
        QCOMPARE(field(letter, u"تعداد مرد"_s), QString::number(men));
        QCOMPARE(bytesOf(worker), workerBytes);
        QCOMPARE(bytesOf(header), headerBytes);
        f.form->lastPreview->close();
        QTRY_VERIFY(!f.form->lastPreview);

        f.dialogs.clear();
        f.dialogs.answers = {mrNo};
        f.form->cxMaskEdit1->setText(u"140310"_s);
        QTest::mouseClick(f.form->cxButton3, Qt::LeftButton);
        QVERIFY(!f.form->lastPreview);
        QCOMPARE(f.dialogs.shown.last().kind, TMsgDlgType::mtError);
        QVERIFY2(f.dialogs.lastText().contains(u"ماه"_s), qPrintable(f.dialogs.lastText()));
        QCOMPARE(bytesOf(worker), workerBytes);
    }

    // A missing letter template is said and named, not shown as an empty
    // letter; "تغيير گزارش" then designs an empty report (with the sample row)
    // that saves under the template's name, and the next letter prints from it.
    void missingLetterTemplate()
    {
        FormFixture f(true);
        const QString path = f.folder.file(u"reports/bime_letter.rtpl"_s);
        QVERIFY(QFile::remove(path));
        f.chooseWorkshop2();
        QTest::mouseClick(f.form->cxButton3, Qt::LeftButton);
        QCOMPARE(f.dialogs.shown.last().kind, TMsgDlgType::mtError);
        QVERIFY2(f.dialogs.lastText().contains(u"bime_letter.rtpl"_s), qPrintable(f.dialogs.lastText()));
        QVERIFY(!f.form->lastPreview);
        QCOMPARE(records(f.dest.path(), u"dskwor00.dbf"_s), 4); // the pair itself was written

        f.dialogs.clear();
        bool saved = false;
        bool empty = false;
        int sampleFields = 0;
        QString note;
        QString sampleName;
        onDesigner([&](ReportDesigner &d) {
            empty = d.reportTemplate().bands.isEmpty();
            note = d.lblNote->text();
            sampleFields = d.fieldList->topLevelItem(0)->childCount();
            sampleName = field(d.report(), u"نام کارگاه"_s);
            d.addBand(ReportBandType::MasterData);
            d.addField(u"[نام کارگاه] - [سال]"_s, 0, QPointF(10, 0));
            saved = d.save();
        });
        QTest::mouseClick(f.form->cxButton4, Qt::LeftButton);
        QCOMPARE(f.dialogs.shown.last().kind, TMsgDlgType::mtWarning);
        QVERIFY(f.dialogs.lastText().contains(u"bime_letter.rtpl"_s));
        QVERIFY(empty && saved);
        QVERIFY(note.contains(u"bime_letter.rtpl"_s));
        QCOMPARE(sampleFields, 14);
        QCOMPARE(sampleName, u"نام کارگاه"_s); // the sample row: no letter printed yet
        const ReportTemplate made = ReportTemplate::load(path);
        QCOMPARE(made.name, u"bime_letter"_s);
        QCOMPARE(made.bands.size(), 1);
        QCOMPARE(made.bands.first().dataset, u"frxDBDataset1"_s);

        QTest::mouseClick(f.form->cxButton3, Qt::LeftButton);
        QVERIFY(f.form->lastPreview);
        const ReportDocument &doc = f.form->lastPreview->report().document();
        QCOMPARE(doc.pages.at(0).items.first().text, u"کارگاه آزمون - 3"_s);
        f.form->lastPreview->close();
    }
};

QTEST_MAIN(TestFrmBime)
#include "tst_frmbime.moc"
