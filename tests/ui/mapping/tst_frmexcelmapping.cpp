// The column mapping form driven offscreen over tests/data/mapping/payroll.xlsx
// (made by openpyxl): the lists, the pairing, the save and what it changes.

#include "insurancefixture.h"
#include "data/messages.h"
#include "data/sitestore.h"
#include "insurance/insurancelist.h"
#include "mapping/frmexcelmapping.h"
#include "scripteddialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

const QString workbook = TestFolder::testData(u"mapping/payroll.xlsx"_s);

void exec(const QString &sql)
{
    QSqlQuery q(DM().UniConnection1());
    QVERIFY2(q.exec(sql), qPrintable(sql));
}

QVariant scalar(const QString &sql)
{
    QSqlQuery q(DM().UniConnection1());
    return q.exec(sql) && q.next() ? q.value(0) : QVariant();
}

// The whole mapping of a workshop: field name to its letters ("-" for none)
// and the other columns, which no save may touch.
using Table = QMap<QString, QStringList>;
Table table(int site)
{
    QSqlQuery q(DM().UniConnection1());
    q.exec(u"select bime_field, excel_col, site_code, line_no, descr, remarks1, for_bime, enabled, dos_convert, "
           u"for_bank, for_tax, for_paylist from dskwor where site_code = %1"_s.arg(site));
    Table t;
    while (q.next()) {
        QStringList row;
        for (int i = 1; i < q.record().count(); ++i)
            row << (q.isNull(i) ? u"-"_s : q.value(i).toString());
        t.insert(q.value(0).toString(), row);
    }
    return t;
}

Table withColumns(Table t, const QMap<QString, QString> &letters)
{
    for (auto it = letters.cbegin(); it != letters.cend(); ++it)
        t[it.key()][0] = it.value();
    return t;
}

// The columns of workshop 2 in the mapping workbook: its insurance columns backwards.
const QMap<QString, QString> handWritten = {
    {u"DSW_ID1"_s, u"AB"_s},   {u"DSW_FNAME"_s, u"AA"_s}, {u"DSW_LNAME"_s, u"Z"_s},  {u"DSW_DNAME"_s, u"Y"_s},
    {u"DSW_IDNO"_s, u"X"_s},   {u"DSW_IDPLC"_s, u"W"_s},  {u"DSW_IDATE"_s, u"V"_s},  {u"DSW_BDATE"_s, u"U"_s},
    {u"DSW_SEX"_s, u"T"_s},    {u"DSW_NAT"_s, u"S"_s},    {u"DSW_OCP"_s, u"R"_s},    {u"DSW_SDATE"_s, u"Q"_s},
    {u"DSW_EDATE"_s, u"P"_s},  {u"DSW_DD"_s, u"O"_s},     {u"DSW_ROOZ"_s, u"N"_s},   {u"DSW_MAH"_s, u"M"_s},
    {u"DSW_MAZ"_s, u"L"_s},    {u"DSW_MASH"_s, u"K"_s},   {u"DSW_TOTL"_s, u"J"_s},   {u"DSW_BIME"_s, u"I"_s},
    {u"DSW_PRATE"_s, u"H"_s},  {u"DSW_JOB"_s, u"G"_s},    {u"PER_NATCOD"_s, u"F"_s}, {u"DSW_INC"_s, u"E"_s},
    {u"DSW_SPOUSE"_s, u"D"_s}, {u"DSW_BIME20"_s, u"C"_s}, {u"DSW_BIME3"_s, u"B"_s},
};

QStringList cells(const QTableView *grid, int column)
{
    QStringList out;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        out << grid->model()->index(r, column).data().toString();
    return out;
}

struct Fixture {
    TestFolder folder;
    ScriptedDialogs dialogs;
    std::unique_ptr<TfrmExcelMapping> form;

    explicit Fixture(bool workshop2 = true)
    {
        folder.connect();
        if (workshop2) {
            addTestWorkshop(folder.dm());
            // A bank field and a payroll list field, and a row not in use that still holds letters.
            exec(u"insert into dskwor(site_code, line_no, bime_field, descr, excel_col, for_bime, enabled, for_bank) "
                 u"values (2, 40, 'EMP_NO', 'شماره پرسنلي', 'A', 0, 1, 1), "
                 u"(2, 41, 'NET_AMT', 'مبلغ خالص', 'BC', 0, 1, 1)"_s);
            exec(u"update dskwor set excel_col = 'Z' where site_code = 2 and bime_field = 'DSW_ID'"_s);
        }
        form = std::make_unique<TfrmExcelMapping>();
        form->show();
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    void confirm(const QString &book, const QString &sheet, const QString &captionRow, const QString &start = u"3"_s)
    {
        // As the clerk does it: the workshop first, whose settings come in as
        // the focus leaves its box, then the boxes of the settings row.
        if (form->cxButtonEdit1->text() != u"2"_s) {
            form->cxButtonEdit1->setFocus();
            form->cxButtonEdit1->setText(u"2"_s);
            form->cxButtonEdit2->setFocus();
        }
        form->cxButtonEdit2->setText(book);
        form->cxSheet->setText(sheet);
        form->cxCaptionNo->setText(captionRow);
        form->cxStartNo->setText(start);
        QTest::mouseClick(form->cxButton6, Qt::LeftButton);
    }
    void click(QPushButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    // The captions of sheet 1, every stored pair put back, and the suggestion's pairs.
    void suggestAll()
    {
        confirm(workbook, u"1"_s, u"2"_s);
        click(form->cxButton3);
        click(form->btnSuggest);
    }
    int rows(const QTableView *grid) const { return grid->model()->rowCount(); }
    QStringList pairs() const
    {
        QStringList out;
        for (const MapPair &p : form->mapping().map)
            out << p.dskwor_field + u'=' + p.col_name;
        return out;
    }
    // The insurance file pair of workshop 2 from a workbook, as the insurance form makes it.
    QByteArray insuranceList(const QString &book, const QString &start, const QString &end)
    {
        QTemporaryDir dest;
        InsuranceSettings s = testSettings(dest.path());
        s.excel_file = book;
        s.start_no = start;
        s.end_no = end;
        InsuranceList list(DM());
        if (!list.generate(s))
            return {};
        return bytesOf(dest.filePath(u"dskwor00.dbf"_s)) + bytesOf(dest.filePath(u"dskkar00.dbf"_s));
    }
};

} // namespace

class TestFrmExcelMapping : public QObject {
    Q_OBJECT

private slots:
    void controlsAndTheOnlyWorkshop()
    {
        Fixture f(false);
        TfrmExcelMapping &form = *f.form;
        QCOMPARE(form.windowTitle(), u"تطبيق ستونهاي اکسل"_s);
        QStringList labels;
        for (const QLabel *l : form.findChildren<QLabel *>())
            labels << l->text();
        for (const QString &c : {u"کارگاه :"_s, u"فايل اکسل :"_s, u"شماره Sheet در اکسل :"_s, u"رديف عناوين :"_s,
                                 u"رديف شروع :"_s, u"پسورد فایل اکسل :"_s})
            QVERIFY2(labels.contains(c), qPrintable(c));
        QCOMPARE(form.cxCheckBox1->text(), u"فیلدهای بیمه"_s);
        QVERIFY(form.cxCheckBox1->isChecked());
        QCOMPARE(form.cxSheet->toolTip(), u"اولين Sheet با عدد 1 دومي با عدد 2 و ..."_s);
        const QStringList buttons{form.cxButton6->text(), form.cxButton2->text(),  form.cxButton3->text(),
                                  form.cxButton4->text(), form.btnSuggest->text(), form.cxButton5->text(),
                                  form.cxButton1->text(), form.helpButton->text()};
        QCOMPARE(buttons, (QStringList{u"تاييد"_s, u"افزودن"_s, u"خالي شود"_s, u"حذف"_s, u"پيشنهاد"_s, u"ذخيره"_s,
                                       u"انصراف"_s, u"راهنما"_s}));
        QCOMPARE(form.gridExcel->model()->headerData(0, Qt::Horizontal).toString(), u"ستون اکسل"_s);
        QCOMPARE(form.gridFields->model()->headerData(0, Qt::Horizontal).toString(), u"نام فيلد"_s);
        QCOMPARE(form.gridMap->model()->headerData(1, Qt::Horizontal).toString(), u"شرح اکسل"_s);
        QCOMPARE(form.edtExcelPassword->echoMode(), QLineEdit::Password);
        form.revealButton->click();
        QCOMPARE(form.edtExcelPassword->echoMode(), QLineEdit::Normal);
        form.revealButton->click();
        QCOMPARE(form.edtExcelPassword->echoMode(), QLineEdit::Password);

        // The only workshop is chosen by itself, and the workbook box takes the focus.
        QCOMPARE(form.cxButtonEdit1->text(), u"1"_s);
        QCOMPARE(QApplication::focusWidget(), form.cxButtonEdit2);
        QVERIFY(f.dialogs.shown.isEmpty());

        // The browse button: the shared dialog with its title, emptied afterwards.
        f.dialogs.openFiles = {workbook};
        form.excelButton->click();
        QCOMPARE(form.cxButtonEdit2->text(), workbook);
        QCOMPARE(f.dialogs.openTitles, QStringList{u"انتخاب فايل اکسل"_s});
        QVERIFY(f.dialogs.dialogTitle.isEmpty());

        // A password typed for one confirm is never stored.
        form.edtExcelPassword->setText(u"secret"_s);
        form.cxSheet->setText(u"1"_s);
        form.cxCaptionNo->setText(u"2"_s);
        f.click(form.cxButton6);
        QCOMPARE(f.rows(form.gridExcel) + f.rows(form.gridMap), 29);
        DM().disconnectDatabase();
        QVERIFY(!bytesOf(f.folder.file(u"payroll.db"_s)).contains("secret"));
    }

    void workshopCheckOnEnteringTheSettings()
    {
        Fixture f;
        TfrmExcelMapping &form = *f.form;
        QVERIFY(form.cxButtonEdit1->text().isEmpty()); // two workshops: none chosen
        QCOMPARE(QApplication::focusWidget(), form.cxButtonEdit1);
        form.cxButtonEdit2->setFocus();
        QCOMPARE(f.dialogs.texts(), QStringList{u"ابتدا کارگاه را انتخاب کنيد"_s});
        QCOMPARE(QApplication::focusWidget(), form.cxButtonEdit1);

        f.dialogs.clear();
        form.cxButtonEdit1->setText(u"9"_s);
        form.cxStartNo->setFocus();
        QCOMPARE(f.dialogs.texts(), QStringList{u"کارگاه وجود ندارد ، از ليست انتخاب کنيد"_s});
        QCOMPARE(QApplication::focusWidget(), form.cxButtonEdit1);

        // Workshop 2 in Persian digits: its settings come in, no question is asked.
        f.dialogs.clear();
        form.cxButtonEdit1->setText(u"۲"_s);
        form.cxSheet->setFocus();
        QVERIFY(f.dialogs.shown.isEmpty());
        QCOMPARE(QApplication::focusWidget(), form.cxSheet);
        QCOMPARE(form.cxSheet->text(), u"1"_s);
        QCOMPARE(form.cxStartNo->text(), u"4"_s);
        // Moving inside the settings asks nothing.
        form.cxCaptionNo->setFocus();
        QVERIFY(f.dialogs.shown.isEmpty());
    }

    void captionsSamplesAndPrePairs()
    {
        Fixture f;
        TfrmExcelMapping &form = *f.form;
        exec(u"update dskwor set excel_col = 'ab' where site_code = 2 and bime_field = 'DSW_SEX'"_s);
        f.confirm(workbook, u"1"_s, u"2"_s);
        QVERIFY(f.dialogs.shown.isEmpty());
        // The stored letters pair by themselves, the lower-case "ab" does not.
        QCOMPARE(f.rows(form.gridMap), 26);
        QVERIFY(f.pairs().contains(u"DSW_ID1=B"_s));
        QCOMPARE(cells(form.gridFields, 0), QStringList{u"DSW_SEX"_s});
        QCOMPARE(cells(form.gridExcel, 0), (QStringList{u"A"_s, u"J"_s, u"AC"_s})); // J was the field's column

        // Every caption of A to AC, with the first data row's text beside it.
        f.click(form.cxButton3);
        QCOMPARE(f.rows(form.gridMap), 0);
        const QStringList letters = cells(form.gridExcel, 0);
        QCOMPARE(letters.size(), 29);
        QCOMPARE(letters.at(26), u"AA"_s);
        QCOMPARE(letters.at(28), u"AC"_s);
        QCOMPARE(cells(form.gridExcel, 1).at(26), u"نام"_s);
        QCOMPARE(cells(form.gridExcel, 2).at(26), u"محمد"_s);
        QCOMPARE(cells(form.gridExcel, 1).at(12), u"دستمزد ماهانه"_s);
        QCOMPARE(cells(form.gridExcel, 2).at(12), u"31000000"_s);
        QCOMPARE(f.rows(form.gridFields), 27);

        // Add pairs the current rows; the sample goes with the pair; remove puts both back in place.
        form.gridExcel->setCurrentIndex(form.gridExcel->model()->index(26, 0));
        form.gridFields->setCurrentIndex(form.gridFields->model()->index(1, 0));
        f.click(form.cxButton2);
        QCOMPARE(f.pairs(), QStringList{u"DSW_FNAME=AA"_s});
        QCOMPARE(cells(form.gridMap, 2), QStringList{u"محمد"_s});
        QCOMPARE(form.gridExcel->currentIndex().row(), 26); // on AB now
        f.click(form.cxButton4);
        QCOMPARE(cells(form.gridExcel, 0), letters);
        QCOMPARE(form.gridExcel->currentIndex().row(), 26);
        QCOMPARE(form.gridFields->currentIndex().row(), 1);

        // Incremental search in the field names.
        form.gridFields->setFocus();
        form.gridFields->setCurrentIndex(form.gridFields->model()->index(0, 0));
        QTest::keyClicks(form.gridFields, u"PER"_s);
        QCOMPARE(form.gridFields->currentIndex().data().toString(), u"PER_NATCOD"_s);
    }

    void suggestionLandsInTheLowerList()
    {
        Fixture f;
        TfrmExcelMapping &form = *f.form;
        f.suggestAll();
        QVERIFY(f.dialogs.shown.isEmpty());
        QCOMPARE(f.rows(form.gridMap), 27);
        QStringList expected;
        for (auto it = handWritten.cbegin(); it != handWritten.cend(); ++it)
            expected << it.key() + u'=' + it.value();
        QStringList made = f.pairs();
        made.sort();
        expected.sort();
        QCOMPARE(made, expected);
        // "پايه‌سنوات" (Arabic yeh, a zero-width non-joiner) for the field's "پایه سنوات".
        QVERIFY(f.pairs().contains(u"DSW_INC=E"_s));
        QCOMPARE(cells(form.gridExcel, 0), (QStringList{u"A"_s, u"AC"_s}));
        f.click(form.btnSuggest);
        QCOMPARE(f.dialogs.shown.size(), 1); // nothing more to suggest, and it says so
        QCOMPARE(f.rows(form.gridMap), 27);
    }

    void saveWritesThePairsAndTheListFollowsThem()
    {
        Fixture f;
        TfrmExcelMapping &form = *f.form;
        // The insurance list from the insurance workbook and its hand-written mapping.
        const QByteArray expectedList =
            f.insuranceList(TestFolder::testData(u"insurance/payroll.xlsx"_s), u"4"_s, u"7"_s);
        QVERIFY(!expectedList.isEmpty());

        const Table before = table(2);
        f.dialogs.clear();
        f.suggestAll();
        f.click(form.cxButton5);
        QCOMPARE(f.dialogs.texts(), QStringList{u"ذخيره گرديد"_s});
        // The paired columns, the row not in use emptied, the bank fields untouched.
        QMap<QString, QString> changed = handWritten;
        changed.insert(u"DSW_ID"_s, u"-"_s);
        QCOMPARE(table(2), withColumns(before, changed));
        QCOMPARE(scalar(u"select excel_file || '|' || sheet_index || '|' || caption_no || '|' || start_no from site "
                        u"where site_code = 2"_s)
                     .toString(),
                 workbook + u"|1|2|3"_s);

        // The same people from the mapping workbook through the saved mapping.
        QCOMPARE(f.insuranceList(workbook, u"3"_s, u"6"_s), expectedList);
    }

    void columnPastTheFirstEmptyCaptionAndTheInsuranceFieldsBox()
    {
        Fixture f;
        TfrmExcelMapping &form = *f.form;
        const Table before = table(2);
        // Captions A to E, F empty, then G and H: only A to E are listed.
        f.confirm(workbook, u"3"_s, u"2"_s);
        QCOMPARE(f.pairs(), (QStringList{u"DSW_ID1=B"_s, u"DSW_FNAME=C"_s, u"DSW_LNAME=D"_s, u"DSW_DNAME=E"_s}));
        QCOMPARE(cells(form.gridExcel, 0), QStringList{u"A"_s});
        QVERIFY(cells(form.gridFields, 0).contains(u"DSW_IDPLC"_s)); // stored G: past the gap
        f.click(form.cxButton5);
        QCOMPARE(f.dialogs.lastText(), u"ذخيره گرديد"_s);
        QMap<QString, QString> kept{{u"DSW_ID1"_s, u"B"_s},   {u"DSW_FNAME"_s, u"C"_s}, {u"DSW_LNAME"_s, u"D"_s},
                                    {u"DSW_DNAME"_s, u"E"_s}, {u"EMP_NO"_s, u"A"_s},    {u"NET_AMT"_s, u"BC"_s}};
        QMap<QString, QString> expected;
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            expected.insert(it.key(), kept.value(it.key(), u"-"_s));
        QCOMPARE(table(2), withColumns(before, expected));

        // Unchecked, the bank and payroll list fields are listed too: the one
        // whose column is a caption pairs, the other loses its column.
        form.cxCheckBox1->setChecked(false);
        f.click(form.cxButton6);
        QCOMPARE(f.rows(form.gridFields) + f.rows(form.gridMap), 29);
        QVERIFY(f.pairs().contains(u"EMP_NO=A"_s));
        f.click(form.cxButton5);
        expected.insert(u"NET_AMT"_s, u"-"_s);
        QCOMPARE(table(2), withColumns(before, expected));
    }

    void confirmWithoutCaptionsOrWorkbook()
    {
        Fixture f;
        TfrmExcelMapping &form = *f.form;
        // An empty caption cell A: no column at all.
        f.confirm(workbook, u"2"_s, u"2"_s);
        QCOMPARE(f.rows(form.gridExcel), 0);
        QCOMPARE(f.rows(form.gridFields), 27);
        f.click(form.cxButton2);
        QCOMPARE(f.dialogs.texts(), QStringList{u"ليست خالي شده است"_s});

        // A path that does not exist is neither saved nor used: the stored settings come back.
        f.confirm(workbook, u"1"_s, u"2"_s);
        const Table stored = table(2);
        f.confirm(workbook + u".gone"_s, u"3"_s, u"7"_s);
        QCOMPARE(form.cxButtonEdit2->text(), workbook);
        QCOMPARE(form.cxCaptionNo->text(), u"2"_s);
        QCOMPARE(form.cxSheet->text(), u"1"_s);
        QCOMPARE(f.rows(form.gridExcel) + f.rows(form.gridMap), 29);
        QCOMPARE(scalar(u"select excel_file || '|' || sheet_index || '|' || caption_no from site where site_code = 2"_s)
                     .toString(),
                 workbook + u"|1|2"_s);
        QCOMPARE(table(2), stored);
    }

    void confirmWithNoCaptionRowKeepsTheUpperListsAndSaysSo()
    {
        Fixture f;
        TfrmExcelMapping &form = *f.form;
        // Lists on screen, a pair made, and no caption row stored or typed.
        ColumnMapping &m = form.mapping();
        m.excel_cols = {{u"A"_s, u"رديف"_s, 1, {}}, {u"B"_s, u"نام"_s, 2, {}}, {u"C"_s, u"شغل"_s, 3, {}}};
        m.dskwor_fields = {{u"DSW_FNAME"_s, u"نام"_s, 1, true, u"B"_s},
                           {u"DSW_OCP"_s, u"شغل"_s, 2, true, u"Q"_s},
                           {u"DSW_DD"_s, u"روزها"_s, 3, true, {}}};
        QVERIFY(m.add(2, 2));
        f.confirm(workbook, u"1"_s, QString());
        // It says what is missing, and still does what it can.
        QCOMPARE(f.dialogs.texts(), QStringList{u"اين موارد وارد نشده يا درست نيست :\r\nرديف عناوين"_s});
        QCOMPARE(QApplication::focusWidget(), form.cxCaptionNo);
        QCOMPARE(f.pairs(), QStringList{u"DSW_FNAME=B"_s}); // the old pair gone, the stored letters paired
        QCOMPARE(cells(form.gridExcel, 0), QStringList{u"A"_s});
        QCOMPARE(cells(form.gridFields, 0), QStringList{u"DSW_OCP"_s});
    }

    void wrongPasswordKeepsTheLists()
    {
        Fixture f;
        TfrmExcelMapping &form = *f.form;
        f.confirm(workbook, u"1"_s, u"2"_s);
        f.click(form.cxButton3);
        f.click(form.cxButton2);
        form.edtExcelPassword->setText(u"wrong"_s);
        f.confirm(TestFolder::testData(u"sheets/encrypted/agile.xlsx"_s), u"1"_s, u"1"_s);
        QCOMPARE(f.dialogs.shown.size(), 1);
        QCOMPARE(f.dialogs.shown.last().kind, TMsgDlgType::mtError);
        QCOMPARE(f.rows(form.gridExcel), 28);
        QCOMPARE(f.rows(form.gridFields), 26);
        QCOMPARE(f.rows(form.gridMap), 1);
    }

    void failedSaveSaysWhyAndChangesNothing()
    {
        Fixture f;
        TfrmExcelMapping &form = *f.form;
        f.suggestAll();
        const Table before = table(2);
        // The last pair's row refuses: everything written before it goes back.
        exec(u"create trigger locked before update of excel_col on dskwor when new.bime_field = 'DSW_BIME3' and "
             u"new.excel_col is not null begin select raise(abort, 'dskwor is locked'); end"_s);
        f.click(form.cxButton5);
        QCOMPARE(f.dialogs.shown.size(), 1);
        QCOMPARE(f.dialogs.shown.last().kind, TMsgDlgType::mtError);
        QVERIFY2(f.dialogs.lastText().contains(u"dskwor is locked"_s), qPrintable(f.dialogs.lastText()));
        QCOMPARE(table(2), before);
        QCOMPARE(f.rows(form.gridMap), 27); // the pairs stay on screen for another try
    }

    void workshopWithoutFieldRowsIsRefused()
    {
        Fixture f;
        TfrmExcelMapping &form = *f.form;
        SiteRow three;
        three.site_code = 3;
        three.site_name = u"کارگاه سوم"_s;
        SiteStore(DM()).insert(three); // no mapping rows
        f.confirm(workbook, u"1"_s, u"2"_s);
        const Table before = table(2);
        form.cxButtonEdit1->setText(u"3"_s);
        f.click(form.cxButton5);
        QCOMPARE(f.dialogs.shown.size(), 1);
        QVERIFY(f.dialogs.lastText().contains(u"هيچ رديف فيلدي ندارد"_s));
        QVERIFY(!f.dialogs.lastText().contains(u"ذخيره گرديد"_s));
        QCOMPARE(table(2), before);
        QCOMPARE(table(3).size(), 0);

        // An empty lower list is refused before anything else.
        f.dialogs.clear();
        f.click(form.cxButton3);
        f.click(form.cxButton5);
        QCOMPARE(f.dialogs.texts(), QStringList{u"ليست پايين خالي است ، نميتواند ذخيره شود"_s});
    }
};

QTEST_MAIN(TestFrmExcelMapping)
#include "tst_frmexcelmapping.moc"
