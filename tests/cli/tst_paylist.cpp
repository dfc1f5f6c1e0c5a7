// The payroll list and the payslips: the records read from a workbook made by
// openpyxl (tests/data/paylist), the checks before them, and the PDFs of
// payroll-cli paylist read back with poppler.

#include "bank/paylist.h"
#include "base/apperror.h"
#include "clirun.h"
#include "data/sitestore.h"
#include "data/tdm.h"
#include "paylistfixture.h"
#include "pdftools.h"
#include "report/persianwords.h"
#include "report/report.h"
#include "scripteddialogs.h"
#include "testfolder.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Fixture {
    TestFolder folder;
    ScriptedDialogs dialogs;
    Fixture()
    {
        folder.connect();
        addPayListWorkshops(folder.dm());
    }
    PayListSettings settings(const QString &sites, const QString &ym = u"140311"_s)
    {
        PayListSettings s = PayList(folder.dm()).load_settings(sites);
        s.ym = ym;
        return s;
    }
    void setRows(int site, int start, int end)
    {
        QSqlQuery q(folder.dm().UniConnection1());
        TDM::run(q, u"update site set start_no = :s, end_no = :e where site_code = :c"_s,
                 {{u"s"_s, start}, {u"e"_s, end}, {u"c"_s, site}});
    }
    QStringList cli(const QStringList &more)
    {
        folder.dm().disconnectDatabase();
        return QStringList{u"--program-folder"_s, folder.path(), u"paylist"_s} + more;
    }
};

QVariant field(const ReportDataset &d, int row, const QString &name)
{
    return d.value(row, d.fieldIndex(name));
}

// The thousands-separated text of a whole number of rials, as the templates print it.
QString rials(qint64 n)
{
    return QLocale(QLocale::English).toString(n);
}

} // namespace

class TestPayList : public QObject {
    Q_OBJECT

private slots:
    void recordsOfTwoWorkshops();
    void badCellsNamed();
    void checksAndSettings();
    void persianWords_data();
    void persianWords();
    void payslipPdf();
    void payslipPerRowAndLinesAddUp();
    void payrollListPdf();
};

// Workshop 1's rows, then workshop 2's, every row of each range (the totals
// row too when the range takes it); YY and MM from the year and month.
void TestPayList::recordsOfTwoWorkshops()
{
    Fixture f;
    f.setRows(1, 4, 7);
    const auto d = PayList(f.folder.dm()).fill_pay_list(f.settings(u"2,1"_s));
    QCOMPARE(d->name(), u"frxDBDataset1"_s);
    QCOMPARE(d->fields().size(), 50);
    QCOMPARE(d->fields().at(5).alias, u"نام  پدر"_s);
    QCOMPARE(d->fields().at(39).name, u"JAMEKOSOr"_s);
    QStringList order;
    for (int row = 0; row < d->rowCount(); ++row)
        order << field(*d, row, u"EMP_NO"_s).toString();
    QCOMPARE(order, (QStringList{u"101"_s, u"102"_s, u"103"_s, QString(), u"201"_s, u"202"_s}));
    QCOMPARE(field(*d, 3, u"DSW_LNAME"_s).toString(), u"جمع"_s); // the totals row, not skipped
    for (int row = 0; row < d->rowCount(); ++row) {
        QCOMPARE(field(*d, row, u"YY"_s).toString(), u"1403"_s);
        QCOMPARE(field(*d, row, u"MM"_s).toString(), u"بهمن"_s);
    }
    QCOMPARE(field(*d, 0, u"EZAFESAAT"_s).toDouble(), 12.5);
    QCOMPARE(field(*d, 0, u"DSW_DD"_s).toLongLong(), 30);
    QCOMPARE(field(*d, 0, u"NET_AMT"_s).toDouble(), 79178000.0);
    QCOMPARE(field(*d, 3, u"NET_AMT"_s).toDouble(), 79178000.0 + 72043000 + 39353000);
}

// An empty number cell, an eleven-digit national code, a fraction of a day and
// a text in a number column: each named with its workshop, row, field and text.
void TestPayList::badCellsNamed()
{
    Fixture f;
    f.setRows(1, 10, 11);
    try {
        PayList(f.folder.dm()).fill_pay_list(f.settings(u"1"_s));
        QFAIL("no error");
    } catch (const AppError &e) {
        const QStringList lines = e.message().split(u"\r\n"_s);
        QCOMPARE(lines.size(), 5);
        QVERIFY(lines.at(0).startsWith(u"ليست حقوق تهيه نشد"_s));
        QVERIFY(
            lines.contains(u"کارگاه 1 ، رديف 10 : کد ملي (PER_NATCOD) بيش از 10 حرف است : \u206800123456789\u2069"_s));
        QVERIFY(lines.contains(u"کارگاه 1 ، رديف 10 : حق مسکن (MASKAN) خالي است ، عدد (يا صفر) وارد کنيد"_s));
        QVERIFY(lines.contains(u"کارگاه 1 ، رديف 11 : کارکرد (DSW_DD) بايد عدد صحيح باشد : \u206829.5\u2069"_s));
        QVERIFY(lines.contains(u"کارگاه 1 ، رديف 11 : وام (VAM) عدد نيست : \u206812a\u2069"_s));
    }
    // A month that is no number stops before any workbook is read.
    QVERIFY_THROWS_EXCEPTION(AppError, PayList(f.folder.dm()).fill_pay_list(f.settings(u"1"_s, u"1403"_s)));
}

void TestPayList::checksAndSettings()
{
    Fixture f;
    PayList payList(f.folder.dm());
    PayListSettings s = f.settings(QString());
    QCOMPARE(payList.check(s), BankBox::Site);
    QCOMPARE(f.dialogs.lastText(), u"ابتدا کارگاه را انتخاب نماييد"_s);

    // One workshop: its year and month are stored, even when empty.
    s = f.settings(u"2"_s, QString());
    QCOMPARE(payList.check(s), BankBox::Ym);
    QCOMPARE(f.dialogs.lastText(), u"سال و ماه بايد وارد شود"_s);
    QCOMPARE(SiteStore(f.folder.dm()).find(2)->ym, QString());
    s.ym = u"140311"_s;
    QCOMPARE(payList.check(s), BankBox::None);
    QCOMPARE(SiteStore(f.folder.dm()).find(2)->ym, u"140311"_s);
    QCOMPARE(payList.load_settings(u"2"_s).ym, u"140311"_s);
    // Several: nothing stored.
    s = f.settings(u"1,2"_s, u"140312"_s);
    QCOMPARE(payList.check(s), BankBox::None);
    QCOMPARE(SiteStore(f.folder.dm()).find(2)->ym, u"140311"_s);

    // A small letter in any workshop's payroll mapping stops the show.
    QSqlQuery q(f.folder.dm().UniConnection1());
    TDM::run(q, u"update dskwor set excel_col = 'x' where site_code = 2 and bime_field = 'MASKAN'"_s);
    QCOMPARE(payList.check(f.settings(u"1"_s)), BankBox::Site);
    QVERIFY(f.dialogs.lastText().endsWith(u"\r\nکد سايت : 2"_s));
}

void TestPayList::persianWords_data()
{
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<QString>("words");
    QTest::newRow("0") << qint64(0) << u"صفر"_s;
    QTest::newRow("1") << qint64(1) << u"يک"_s;
    QTest::newRow("11") << qint64(11) << u"يازده"_s;
    QTest::newRow("20") << qint64(20) << u"بيست"_s;
    QTest::newRow("101") << qint64(101) << u"يکصد و يک"_s;
    QTest::newRow("1,000") << qint64(1000) << u"يک هزار"_s;
    QTest::newRow("1,001,000") << qint64(1001000) << u"يک ميليون و يک هزار"_s;
    QTest::newRow("12,345,678") << qint64(12345678) << u"دوازده ميليون و سيصد و چهل و پنج هزار و ششصد و هفتاد و هشت"_s;
    QTest::newRow("1,000,000,000") << qint64(1000000000) << u"يک ميليارد"_s;
}

void TestPayList::persianWords()
{
    QFETCH(qint64, amount);
    QFETCH(QString, words);
    QCOMPARE(::persianWords(amount), words);
}

// One page per employee with the name, the personnel number, the amounts with
// thousands separators and the net pay in words; --split gives a file each.
void TestPayList::payslipPdf()
{
    Fixture f;
    QTemporaryDir out;
    const QString pdf = out.filePath(u"fish.pdf"_s);
    const CliRun r =
        runCli(f.cli({u"--site"_s, u"1,2"_s, u"--ym"_s, u"1403/11"_s, u"--kind"_s, u"fish"_s, u"--pdf"_s, pdf}));
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QCOMPARE(pdfInfo(pdf).value(u"Pages"_s), u"5"_s);
    const QString first = pdfText(pdf, 1);
    for (const QString &text :
         {u"فيش حقوقي بهمن 1403"_s, u"محمد رضايي"_s, u"101"_s, rials(71000000), rials(9000000), rials(3500000),
          rials(1200000), rials(86800000), rials(7622000), rials(79178000), ::persianWords(79178000)})
        QVERIFY2(first.contains(text), qPrintable(text + u" not in: "_s + first));
    QVERIFY(!first.contains(u"زهرا"_s));
    const PdfGlyphCheck paper = pdfGlyphsOutside(pdf);
    QVERIFY2(paper.ran && paper.outside.isEmpty() && r.err.isEmpty(), qPrintable(paper.describe() + r.err));
    QVERIFY(pdfText(pdf, 5).contains(u"رضا جعفري"_s));

    const QString folder = out.filePath(u"slips"_s);
    const CliRun split =
        runCli(f.cli({u"--site"_s, u"1,2"_s, u"--ym"_s, u"140311"_s, u"--kind"_s, u"fish"_s, u"--split"_s, folder}));
    QVERIFY2(split.status == 0, qPrintable(split.err));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{u"101.pdf"_s, u"102.pdf"_s, u"103.pdf"_s, u"201.pdf"_s, u"202.pdf"_s}));
    QCOMPARE(pdfInfo(folder + u"/102.pdf"_s).value(u"Pages"_s), u"1"_s);
    QVERIFY(pdfText(folder + u"/102.pdf"_s).contains(u"زهرا کريمي"_s));
}

// A payslip per workbook row, the totals row with no personnel number too;
// each carries its workshop, and its lines with the "other" line add up to
// the workbook's totals, as the payroll list's columns do.
void TestPayList::payslipPerRowAndLinesAddUp()
{
    Fixture f;
    f.setRows(1, 4, 7);
    const auto d = PayList(f.folder.dm()).fill_pay_list(f.settings(u"1"_s));
    QCOMPARE(d->rowCount(), 4);
    const QString site = SiteStore(f.folder.dm()).find(1)->site_name;
    auto sum = [&](int row, const QStringList &names) {
        double s = 0;
        for (const QString &n : names)
            s += std::round(field(*d, row, n).toDouble());
        return s;
    };
    for (int row = 0; row < d->rowCount(); ++row) {
        QCOMPARE(field(*d, row, u"site_name"_s).toString(), site);
        const double earnings = std::round(field(*d, row, u"JAMEDARAMAD"_s).toDouble());
        const double deductions = std::round(field(*d, row, u"JAMEKOSOr"_s).toDouble());
        QCOMPARE(sum(row, PayList::slipEarnings() + QStringList{u"OTHER_EARN"_s}), earnings);
        QCOMPARE(sum(row, PayList::slipDeductions() + QStringList{u"OTHER_DED"_s}), deductions);
        QCOMPARE(sum(row, PayList::listEarnings() + QStringList{u"LIST_OTHER_EARN"_s}), earnings);
        QCOMPARE(sum(row, PayList::listDeductions() + QStringList{u"LIST_OTHER_DED"_s}), deductions);
    }
    Report r;
    r.loadTemplate(PayList(f.folder.dm()).templatePath(u"fish"_s));
    r.setDataset(d);
    const ReportDocument &doc = r.prepare();
    QCOMPARE(doc.pageCount(), 4);
    auto pageHas = [&](int page, const QString &text) {
        for (const ReportPlacedItem &item : doc.pages.at(page).items) {
            if (item.text.contains(text))
                return true;
        }
        return false;
    };
    QVERIFY(pageHas(3, u"جمع"_s)); // the totals row's own slip, its name column reads جمع
    QVERIFY(pageHas(0, site));
    QVERIFY(r.overflows().isEmpty());

    // Split, the row without a personnel number still gets its own file.
    QTemporaryDir out;
    const QString folder = out.filePath(u"slips"_s);
    const CliRun split =
        runCli(f.cli({u"--site"_s, u"1"_s, u"--ym"_s, u"140311"_s, u"--kind"_s, u"fish"_s, u"--split"_s, folder}));
    QVERIFY2(split.status == 0, qPrintable(split.err));
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    QCOMPARE(files.size(), 4);
    QVERIFY2(files.contains(u"row-004.pdf"_s), qPrintable(files.join(u' ')));
    QVERIFY(pdfText(folder + u"/row-004.pdf"_s).contains(u"جمع"_s));
}

// The page and report totals equal the sums of the fixture's columns.
void TestPayList::payrollListPdf()
{
    Fixture f;
    QTemporaryDir out;
    const QString pdf = out.filePath(u"list.pdf"_s);
    const CliRun r =
        runCli(f.cli({u"--site"_s, u"1,2"_s, u"--ym"_s, u"140311"_s, u"--kind"_s, u"list"_s, u"--pdf"_s, pdf}));
    QVERIFY2(r.status == 0, qPrintable(r.err));
    const QString text = pdfText(pdf);
    QVERIFY(text.contains(u"ليست حقوق بهمن 1403"_s));
    // The sums of the fixture's columns (make_paylist.py): fixed pay and net pay.
    for (const qint64 total : {qint64(311500000), qint64(343785000)})
        QVERIFY2(text.contains(rials(total)), qPrintable(rials(total) + u" not in: "_s + text));
    const PdfGlyphCheck paper = pdfGlyphsOutside(pdf);
    QVERIFY2(paper.ran && paper.outside.isEmpty() && r.err.isEmpty(), qPrintable(paper.describe() + r.err));
}

QTEST_MAIN(TestPayList)
#include "tst_paylist.moc"
