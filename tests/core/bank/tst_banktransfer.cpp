// The payment list of several workshops read from a workbook made by openpyxl,
// the checks before it, and the bank file made from it.

#include "bank/banktransfer.h"
#include "bankfixture.h"
#include "base/apperror.h"
#include "data/bankstore.h"
#include "data/progress.h"
#include "data/sitestore.h"
#include "scripteddialogs.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Fixture {
    TestFolder folder;
    ScriptedDialogs dialogs;
    Fixture()
    {
        folder.connect();
        addBankWorkshops(folder.dm());
    }
    BankSettings settings(const QString &sites, const QString &bankId, const QString &out)
    {
        BankSettings s = BankTransfer(folder.dm()).load_settings(sites);
        s.bank_id = bankId;
        s.date = u"14031129"_s;
        s.out = out;
        return s;
    }
};

} // namespace

class TestBankTransfer : public QObject {
    Q_OBJECT

private slots:
    void twoWorkshops();
    void rowsThatCannotBePaid();
    void mappingCheckOverEveryWorkshop();
    void settingsOfOneWorkshop();
    void fileOfTwoWorkshops();
    void emptyListIsNoSuccess();
    void stoppedRunWritesNothing();
    void endRowDetected();
    void leftOutNoteIsCapped_data();
    void leftOutNoteIsCapped();
};

void TestBankTransfer::twoWorkshops()
{
    Fixture f;
    const PaymentList list = BankTransfer(f.folder.dm()).fill_bank_list(f.settings(u"۴, 3"_s, {}, {}));
    QCOMPARE(list.cnt, 4);
    QCOMPARE(list.amt_sum, qint64(8500000));
    QStringList rows;
    for (const PaymentRecord r : list)
        rows << u"%1/%2 %3 %4 %5 %6"_s.arg(r.site_code())
                    .arg(r.sheet_row())
                    .arg(r.emp_no(), r.acc_no(), QString::number(r.amt()), r.f_name());
    QCOMPARE(rows, (QStringList{u"3/2 101 1234567 2500000 محمد"_s, u"3/5 104  777  3000000 علي"_s,
                                u"4/4 301 4001 1000000 "_s, u"4/5 302 4002 2000000 "_s}));
    QCOMPARE(list.at(0).kart_no(), u"6037991234567890"_s);
    QCOMPARE(list.at(0).melli_code(), u"0012345678"_s);
    QCOMPARE(list.leftOut.size(), 2); // the zero and the negative amount
    QVERIFY(list.leftOutNote().contains(u"کارگاه 3 رديف 3"_s));
    QVERIFY(list.leftOutNote().contains(u"کارگاه 3 رديف 4"_s));
}

// A fraction of a rial, an empty account and a text that is no number: every
// one named in one message, nothing rounded.
void TestBankTransfer::rowsThatCannotBePaid()
{
    Fixture f;
    setSiteRows(f.folder.dm(), 3, 10, 15);
    try {
        BankTransfer(f.folder.dm()).fill_bank_list(f.settings(u"3"_s, {}, {}));
        QFAIL("no error");
    } catch (const AppError &e) {
        const QStringList lines = e.message().split(u"\r\n"_s);
        QCOMPARE(lines.size(), 5);
        // A character the code page lacks would be written as "?"; Persian digits are digits.
        QVERIFY(lines.at(4).startsWith(u"کارگاه 3 ، رديف 14 : شماره حساب (BANK_ACC)"_s));
        QVERIFY(lines.at(4).contains(u"9005\u22121"_s));
        QVERIFY(lines.at(1).startsWith(u"کارگاه 3 ، رديف 10"_s));
        QVERIFY(lines.at(1).contains(u"1500.5"_s));
        QVERIFY(lines.at(2).startsWith(u"کارگاه 3 ، رديف 11"_s));
        QVERIFY(lines.at(2).contains(u"BANK_ACC"_s));
        QVERIFY(lines.at(3).startsWith(u"کارگاه 3 ، رديف 12"_s));
        QVERIFY(lines.at(3).contains(u"12a"_s));
    }
    // An end row before the start row reads nothing.
    setSiteRows(f.folder.dm(), 3, 5, 4);
    const PaymentList none = BankTransfer(f.folder.dm()).fill_bank_list(f.settings(u"3"_s, {}, {}));
    QCOMPARE(none.cnt, 0);
    QCOMPARE(none.amt_sum, qint64(0));
}

void TestBankTransfer::mappingCheckOverEveryWorkshop()
{
    Fixture f;
    QTemporaryDir dest;
    const QString out = dest.filePath(u"bank.txt"_s);
    QSqlQuery q(f.folder.dm().UniConnection1());
    TDM::run(q, u"update dskwor set excel_col = 'k' where site_code = 1 and bime_field = 'DSW_FNAME'"_s);
    BankTransfer transfer(f.folder.dm());
    BankBox focus = BankBox::None;
    QVERIFY(!transfer.generate(f.settings(u"3"_s, u"11"_s, out), &focus));
    QCOMPARE(focus, BankBox::Site);
    QVERIFY(f.dialogs.lastText().startsWith(u"نام ستون وارد شده صحيح نمي باشد بايد حرف انگليسي باشد\r\nرديف : "_s));
    QVERIFY(f.dialogs.lastText().endsWith(u"\r\nکد سايت : 1"_s));
    // A disabled row is not checked.
    TDM::run(q, u"update dskwor set enabled = 0 where site_code = 1 and bime_field = 'DSW_FNAME'"_s);
    f.dialogs.clear();
    QVERIFY(transfer.generate(f.settings(u"3"_s, u"11"_s, out), &focus));

    f.dialogs.clear();
    QVERIFY(!transfer.generate(f.settings(u"3"_s, QString(), out), &focus));
    QCOMPARE(focus, BankBox::Bank);
    QCOMPARE(f.dialogs.lastText(), u"بانك را انتخاب نماييد"_s);
}

void TestBankTransfer::settingsOfOneWorkshop()
{
    Fixture f;
    BankTransfer transfer(f.folder.dm());
    BankSettings s = transfer.load_settings(u"4,3"_s);
    QCOMPARE(s.start_no, u"2"_s); // workshop 3, read first
    s.bank_id = u"11"_s;
    transfer.save_settings(s); // several workshops: nothing stored
    QVERIFY(SiteStore(f.folder.dm()).find(3)->bank_id.isNull());
    s.sites = u"3"_s;
    transfer.save_settings(s);
    QCOMPARE(SiteStore(f.folder.dm()).find(3)->bank_id.toInt(), 11);
    QVERIFY(SiteStore(f.folder.dm()).find(4)->bank_id.isNull());
    QCOMPARE(transfer.load_settings(u"3"_s).bank_id, u"11"_s);

    // The series box shows for the numbered formats, 1 when the bank has none.
    QVERIFY(!transfer.seriesShown(u"11"_s));
    QVERIFY(transfer.seriesShown(u"1"_s));
    QCOMPARE(transfer.seriesOf(u"1"_s), u"1"_s);
}

void TestBankTransfer::fileOfTwoWorkshops()
{
    Fixture f;
    QTemporaryDir dest;
    const QString out = dest.filePath(u"tejarat.txt"_s);
    BankTransfer transfer(f.folder.dm());
    QVERIFY(transfer.generate(f.settings(u"3,4"_s, u"11"_s, out)));
    QCOMPARE(bytesOf(out), QByteArray("00000000000000008500000031129\r\n"
                                      "00012345670000002500000031129\r\n"
                                      "00000007770000003000000031129\r\n"
                                      "00000040010000001000000031129\r\n"
                                      "00000040020000002000000031129\r\n"));
    QVERIFY(f.dialogs.lastText().startsWith(u"با موفقيت خاتمه يافت\r\n2 کارمند"_s));
    QCOMPARE(transfer.lastFile, out);
}

void TestBankTransfer::emptyListIsNoSuccess()
{
    Fixture f;
    QTemporaryDir dest;
    setSiteRows(f.folder.dm(), 3, 3, 4);                   // a zero and a negative amount
    for (const QString &bank : {u"4"_s, u"6"_s, u"8"_s}) { // refah, sepah, mellat
        const QString out = dest.filePath(u"bank.txt"_s);
        f.dialogs.clear();
        QVERIFY(!BankTransfer(f.folder.dm()).generate(f.settings(u"3"_s, bank, out)));
        QVERIFY(f.dialogs.lastText().contains(u"فايل بانک تهيه نشد"_s));
        QVERIFY(!QFile::exists(out));
    }
}

namespace {

// Asks to stop when a stage whose name starts with `at` begins.
struct StopAt : ProgressSink {
    QString at;
    QStringList stages;
    bool stop = false;
    void progress(const QString &stage, qint64, qint64) override
    {
        if (stages.isEmpty() || stages.last() != stage)
            stages << stage;
        stop = stop || stage.startsWith(at);
    }
    bool stopRequested() override { return stop; }
};

} // namespace

// Stopped while the workbook is read or while its rows are: the previous file
// stays as it was, no file of the run is left, the series is not counted on.
void TestBankTransfer::stoppedRunWritesNothing()
{
    for (const QString &at : {u"خواندن فايل اکسل"_s, u"خواندن رديف هاي کارگاه 4"_s}) {
        Fixture f;
        QTemporaryDir dest;
        const QString out = dest.filePath(u"saderat.txt"_s);
        {
            QFile old(out);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("previous file");
        }
        QSqlQuery q(f.folder.dm().UniConnection1());
        TDM::run(q, u"update bank set branch = '123', code_daste = '45', bank_file_seri = '7' where bank_id = 1"_s);
        StopAt sink;
        sink.at = at;
        ProgressScope scope(&sink);
        BankTransfer transfer(f.folder.dm());
        BankSettings s = f.settings(u"3,4"_s, u"1"_s, out);
        s.series = u"7"_s;
        QVERIFY_THROWS_EXCEPTION(Cancelled, transfer.generate(s));
        QVERIFY2(sink.stages.contains(at), qPrintable(sink.stages.join(u" | "_s)));
        QCOMPARE(bytesOf(out), QByteArray("previous file"));
        QCOMPARE(QDir(dest.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{u"saderat.txt"_s});
        QCOMPARE(BankStore(f.folder.dm()).find(1)->bank_file_seri.toString(), u"7"_s);
        QVERIFY(transfer.lastFile.isEmpty());
    }
}

// A workshop with smart end detection and no end row stored is read to the
// row before its first blank insurance number, first or further in the list;
// one whose rows cannot be known stops the run, naming it and the setting.
void TestBankTransfer::endRowDetected()
{
    Fixture f;
    QSqlQuery q(f.folder.dm().UniConnection1());
    TDM::run(q, u"insert into dskwor(site_code, line_no, bime_field, descr, excel_col, for_bime, enabled, for_paylist) "
                u"values (3, 50, 'DSW_ID1', 'DSW_ID1', 'A', 1, 1, 0), (4, 51, 'DSW_ID1', 'DSW_ID1', 'A', 1, 1, 0)"_s);
    TDM::run(q, u"update site set end_no = null, excel_end_detect = 1"_s);
    BankTransfer transfer(f.folder.dm());
    const BankSettings s = f.settings(u"3,4"_s, u"11"_s, QString());
    QCOMPARE(s.end_no, QString());
    QCOMPARE(transfer.check(s), BankBox::None); // no end row to enter in a box that is read only
    const PaymentList list = transfer.fill_bank_list(s);
    QCOMPARE(list.cnt, 4);
    QCOMPARE(list.amt_sum, qint64(8500000));
    QCOMPARE(list.detectedEnds, (QList<QPair<qint64, int>>{{3, 5}, {4, 5}}));

    struct Case {
        const char16_t *sql;
        const char16_t *setting;
    };
    const Case cases[] = {
        {u"update site set excel_end_detect = 0 where site_code = 4", u"(end_no)"},
        {u"update site set start_no = null where site_code = 4", u"(start_no)"},
        {u"delete from dskwor where site_code = 4 and bime_field = 'DSW_ID1'", u"(DSW_ID1)"},
    };
    for (const Case &c : cases) {
        TDM::run(q, u"update site set start_no = 4, excel_end_detect = 1 where site_code = 4"_s);
        TDM::run(
            q, u"insert or ignore into dskwor(site_code, line_no, bime_field, descr, excel_col, for_bime, enabled, "
               u"for_paylist) select 4, 51, 'DSW_ID1', 'DSW_ID1', 'A', 1, 1, 0 where not exists (select 1 from dskwor "
               u"where site_code = 4 and bime_field = 'DSW_ID1')"_s);
        TDM::run(q, QString::fromUtf16(c.sql));
        try {
            transfer.fill_bank_list(s);
            QFAIL("the workshop was left out");
        } catch (const AppError &e) {
            QVERIFY2(e.message().startsWith(u"کارگاه 4 : "_s), qPrintable(e.message()));
            QVERIFY(e.message().contains(QString::fromUtf16(c.setting)));
        }
    }
}

// A sheet of thousands of unpaid rows names the first 50 and counts the rest.
void TestBankTransfer::leftOutNoteIsCapped_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("end");
    QTest::newRow("fifty") << 50 << u"کارگاه 1 رديف 50"_s;
    QTest::newRow("fifty three") << 53 << u"کارگاه 1 رديف 50 ، و 3 مورد ديگر"_s;
}

void TestBankTransfer::leftOutNoteIsCapped()
{
    QFETCH(int, rows);
    QFETCH(QString, end);
    PaymentList list;
    for (int r = 1; r <= rows; ++r)
        list.leftOut.append({1, r});
    const QString note = list.leftOutNote();
    QVERIFY2(note.startsWith(u"%1 کارمند"_s.arg(rows)), qPrintable(note));
    QVERIFY2(note.endsWith(end), qPrintable(note));
    QCOMPARE(note.count(u"کارگاه 1 رديف"_s), 50);
}

QTEST_GUILESS_MAIN(TestBankTransfer)
#include "tst_banktransfer.moc"
