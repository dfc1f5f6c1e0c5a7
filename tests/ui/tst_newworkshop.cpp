// A workshop added in the workshop editor is ready for its first list: the
// insurance form takes it with no further set-up, the forms open on the
// workshop used last and show its name, and the mapping form's "تاييد" names
// what is missing.

#include "data/messages.h"
#include "data/sitestore.h"
#include "dbase/dbftable.h"
#include "editors/frmsite.h"
#include "frmbime.h"
#include "mapping/frmexcelmapping.h"
#include "scripteddialogs.h"
#include "testfolder.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

void exec(const QString &sql)
{
    QSqlQuery q(DM().UniConnection1());
    QVERIFY2(q.exec(sql), qPrintable(sql));
}

template <class Form> std::unique_ptr<Form> shown()
{
    auto form = std::make_unique<Form>();
    form->show();
    QApplication::setActiveWindow(form.get());
    [&] { QVERIFY(QTest::qWaitForWindowActive(form.get())); }();
    return form;
}

QString namesBeside(QWidget *form)
{
    auto *label = form->findChild<QLabel *>(u"siteNames"_s);
    return label ? label->text() : QString();
}

} // namespace

class TestNewWorkshop : public QObject {
    Q_OBJECT

private slots:
    void readyForItsFirstList()
    {
        TestFolder folder;
        folder.connect();
        ScriptedDialogs dialogs;
        // The office's last list: the sample workshop's, for 1403/05.
        exec(u"update site set ym = '140305', listno = '1' where site_code = 1"_s);
        const SiteRow first = *SiteStore(DM()).find(1);

        auto site = shown<TfrmSite>();
        site->newClick();
        site->edtName->setText(u"کارگاه تازه"_s);
        site->edtBimeNo->setText(u"1234567890"_s);
        site->edtFarm->setText(u"کارفرما"_s);
        site->edtAddr->setText(u"تهران"_s);
        site->saveClick();
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.texts().join(u'|')));
        const SiteRow two = *SiteStore(DM()).find(2);
        QCOMPARE(two.sheet_index.toInt(), 1);
        QCOMPARE(two.caption_no, first.caption_no);
        QCOMPARE(two.start_no, first.start_no);
        QCOMPARE(two.list_kind.toInt(), 1);
        QCOMPARE(two.listno, u"1"_s);
        QCOMPARE(two.excel_end_detect.toInt(), 1);
        QCOMPARE(QDir::fromNativeSeparators(two.excel_file), folder.file(u"1390/payroll.xlsx"_s));
        site.reset();

        // The insurance form: the month after the last list, a monthly list, and the pair written.
        auto bime = shown<TfrmBime>();
        QVERIFY(bime->cxButtonEdit1->text().isEmpty()); // two workshops, none used yet
        // As the clerk does it: the code, then on to the next box.
        bime->cxButtonEdit1->setFocus();
        bime->cxButtonEdit1->setText(u"2"_s);
        bime->cxListNo->setFocus();
        QCOMPARE(namesBeside(bime.get()), u"کارگاه تازه"_s);
        QCOMPARE(bime->cxMaskEdit1->text(), u"1403/06"_s);
        QCOMPARE(bime->cxComboBox1->currentIndex(), 0);
        QTemporaryDir dest;
        bime->cxButtonEdit3->setText(dest.path());
        QTest::mouseClick(bime->cxButton1, Qt::LeftButton);
        QCOMPARE(dialogs.texts().last(), u"با موفقيت انجام شد"_s);
        DbfTable header;
        header.open(dest.path(), u"dskkar00.dbf"_s, true);
        QVERIFY(header.recordCount() == 1);
        header.go(0);
        QCOMPARE(header.fieldText(u"DSK_ID"_s).trimmed(), u"1234567890"_s);
        QCOMPARE(header.fieldText(u"DSK_MM"_s).trimmed().toInt(), 6);
        bime.reset();

        // Every form opens on the workshop used last, with its name beside the code.
        auto again = shown<TfrmBime>();
        QCOMPARE(again->cxButtonEdit1->text(), u"2"_s);
        QCOMPARE(again->cxMaskEdit1->text(), u"1403/06"_s);
        again.reset();

        auto mapping = shown<TfrmExcelMapping>();
        QCOMPARE(mapping->cxButtonEdit1->text(), u"2"_s);
        QCOMPARE(namesBeside(mapping.get()), u"کارگاه تازه"_s);
        dialogs.clear();
        mapping->cxCaptionNo->clear();
        mapping->cxSheet->clear();
        QTest::mouseClick(mapping->cxButton6, Qt::LeftButton);
        QCOMPARE(dialogs.texts().size(), 1);
        QVERIFY2(dialogs.lastText().contains(u"رديف عناوين"_s) && dialogs.lastText().contains(u"شماره Sheet"_s),
                 qPrintable(dialogs.lastText()));
        QVERIFY(!dialogs.lastText().contains(u"رديف شروع"_s));
        QCOMPARE(QApplication::focusWidget(), mapping->cxSheet);
    }
};

QTEST_MAIN(TestNewWorkshop)
#include "tst_newworkshop.moc"
