// payroll-cli report, bank-list and insurance --letter-pdf through the real
// binary; the PDFs are read back with poppler's tools.

#include "bankfixture.h"
#include "clirun.h"
#include "insurancefixture.h"
#include "pdftools.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Puts a comma before each group of three digits, working from the right so that earlier
// insertions do not shift the later positions: 152190000 gets one at 6, then one at 3, and becomes
// 152,190,000. Expects n of zero or more, since a minus sign would count as a digit.
QString grouped(qint64 n)
{
    QString digits = QString::number(n);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u',');
    return digits;
}

// A program folder with workshops 3 and 4 reading tests/data/report/banklist.xlsx.
struct BankFolder {
    TestFolder folder;
    // Both workshops read the same workbook but different rows: 2 to 51 for workshop 3 and 4 to 48
    // for workshop 4. The database is closed last, so that everything is stored before the tool
    // opens it in its own process.
    BankFolder()
    {
        folder.connect();
        addBankWorkshops(folder.dm());
        QSqlQuery q(folder.dm().UniConnection1());
        TDM::run(q, u"update site set excel_file = :book"_s,
                 {{u"book"_s, TestFolder::testData(u"report/banklist.xlsx"_s)}});
        setSiteRows(folder.dm(), 3, 2, 51);
        setSiteRows(folder.dm(), 4, 4, 48);
        folder.dm().disconnectDatabase();
    }
    // Names the workshops as 4,3, against the order the list must have. Passing an empty more
    // leaves out the bank.
    CliRun bankList(const QString &pdf, const QStringList &more = {u"--bank"_s, u"11"_s}) const
    {
        return runCli(
            QStringList{u"--program-folder"_s, folder.path(), u"bank-list"_s, u"--site"_s, u"4,3"_s, u"--pdf"_s, pdf} +
            more);
    }
};

// The amounts of the list in order: workshop 3 (its row 7 is paid nothing), then workshop 4.
QList<qint64> amounts()
{
    // i counts from the first data row, so i = 5 is row 7 of workshop 3 and is left out. That
    // gives 49 amounts with a sum of 61,200,000, then 45 with 90,990,000: 94 lines and 152,190,000
    // in all.
    QList<qint64> out;
    for (int i = 0; i < 50; ++i) {
        if (2 + i != 7)
            out << 1000000 + 10000 * i;
    }
    for (int i = 0; i < 45; ++i)
        out << 2000000 + 1000 * i;
    return out;
}

} // namespace

class TestReportCli : public QObject {
    Q_OBJECT

private slots:
    void bankListOverPages();
    void bankListChecksAndMissingTemplate();
    void insuranceWithLetter();
    void reportFromJson();
};

void TestReportCli::bankListOverPages()
{
    BankFolder f;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"list.pdf"_s);
    const CliRun r = f.bankList(pdf);
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QCOMPARE(r.out, pdf + u"\t3\t94\t152190000\n"_s);
    QCOMPARE(pdfInfo(pdf).value(u"Pages"_s), u"3"_s);

    // Forty lines a page: the page sums, the page counter on each page, the grand total at the end.
    const QList<qint64> all = amounts();
    static const QRegularExpression counter(u"صفحه\\s*:?\\s*(\\d+)\\s*:?\\s*از\\s*(\\d+)"_s);
    for (int page = 1; page <= 3; ++page) {
        const QString text = pdfText(pdf, page);
        // Page 1 takes indexes 0 to 39 and sums to 48,150,000; page 3 has only 80 to 93 left,
        // which qMin keeps inside the list, and sums to 28,525,000.
        qint64 sum = 0;
        for (int i = (page - 1) * 40; i < qMin(page * 40, int(all.size())); ++i)
            sum += all.at(i);
        QVERIFY2(text.contains(u"جمع صفحه"_s) && text.contains(grouped(sum)), qPrintable(grouped(sum)));
        const QRegularExpressionMatch m = counter.match(text);
        QVERIFY2(m.hasMatch(), qPrintable(text.left(200)));
        // Compared as sets because text extraction may swap the two numbers around the Persian
        // words. On page 3 both are 3 and each set holds one value.
        QCOMPARE(QSet<QString>({m.captured(1), m.captured(2)}), QSet<QString>({QString::number(page), u"3"_s}));
        QVERIFY(text.contains(u"ليست خالص پرداختي"_s) && text.contains(u"شماره پرسنلي"_s));
        QCOMPARE(text.contains(u"جمع کل"_s), page == 3);
    }
    QVERIFY(pdfText(pdf, 3).contains(u"152,190,000"_s));
    // Workshop 3 first although the box names 4 first; the line numbers run on.
    const QString first = pdfText(pdf, 1);
    QVERIFY(first.indexOf(u"خانواده 0"_s) >= 0 && !first.contains(u"\n500\n"_s));
    QVERIFY(pdfText(pdf, 3).contains(u"\n544\n"_s) && pdfText(pdf, 3).contains(u"\n94\n"_s));
}

void TestReportCli::bankListChecksAndMissingTemplate()
{
    BankFolder f;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"list.pdf"_s);
    CliRun r = f.bankList(pdf, {});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(u"بانك را انتخاب نماييد"_s), qPrintable(r.err));
    QVERIFY(!QFile::exists(pdf));

    // A missing template is named, rather than an empty list shown.
    QVERIFY(QFile::remove(f.folder.file(u"reports/bank.rtpl"_s)));
    // Bank 11 is back in the arguments, which leaves the removed template as the reason to stop.
    r = f.bankList(pdf);
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(u"bank.rtpl"_s) && r.err.contains(u"وجود ندارد"_s), qPrintable(r.err));
    QVERIFY(!QFile::exists(pdf));
}

void TestReportCli::insuranceWithLetter()
{
    TestFolder folder;
    folder.connect();
    addTestWorkshop(folder.dm());
    QSqlQuery q(folder.dm().UniConnection1());
    // The names are bound as values, so the quotes around آزمون need no escaping in the SQL; the
    // letter must show them unchanged.
    TDM::run(q, u"update site set site_name = :name, shobe_name = :branch where site_code = 2"_s,
             {{u"name"_s, u"کارگاه 'آزمون'"_s}, {u"branch"_s, u"شعبه 5 تهران"_s}});
    folder.dm().disconnectDatabase();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"letter.pdf"_s);
    // Both runs share these arguments and differ only in the workbook, so the second one's failure
    // comes from the missing file.
    auto insurance = [&](const QString &workbook) {
        return runCli({u"--program-folder"_s,
                       folder.path(),
                       u"--yes"_s,
                       u"insurance"_s,
                       u"--site"_s,
                       u"2"_s,
                       u"--ym"_s,
                       u"140309"_s,
                       u"--kind"_s,
                       u"1"_s,
                       u"--listno"_s,
                       u"1"_s,
                       u"--workbook"_s,
                       workbook,
                       u"--start"_s,
                       u"4"_s,
                       u"--end"_s,
                       u"7"_s,
                       u"--dest"_s,
                       dir.path(),
                       u"--letter-pdf"_s,
                       pdf});
    };
    CliRun r = insurance(TestFolder::testData(u"insurance/payroll.xlsx"_s));
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QVERIFY(r.out.trimmed().endsWith(pdf));
    // pdftotext moves the spaces around a number inside Persian text: compared without spaces.
    const QString text = pdfText(pdf).remove(QRegularExpression(u"\\s"_s));
    // آذر is the ninth month of the Persian year, taken from 140309.
    for (const QString &expected : {u"کارگاه'آزمون'"_s, u"شعبه5تهران"_s, u"آذر"_s, u"9876543210"_s})
        QVERIFY2(text.contains(expected), qPrintable(expected));

    // A run that stops writes no letter.
    QVERIFY(QFile::remove(pdf));
    // gone.xlsx is never created. The first letter was removed above, so a PDF found now could
    // only come from this run.
    r = insurance(dir.filePath(u"gone.xlsx"_s));
    QCOMPARE(r.status, 1);
    QVERIFY(!QFile::exists(pdf));
}

void TestReportCli::reportFromJson()
{
    TestFolder folder(false);
    QTemporaryDir dir;
    const QString data = dir.filePath(u"rows.json"_s);
    QFile f(data);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // A dataset may be an object with fields and rows. A field is a plain name or a name with an
    // alias, and the values of a row follow the order of the fields: six of each here.
    const QByteArray rows =
        R"({"frxDBDataset1": {"fields": [{"name": "amt", "alias": "مبلغ"}, {"name": "emp_no", "alias": "شماره پرسنلي"},
        "نام", "نام خانوادگي", "حساب", "شماره کارت"], "rows": [[1500000, "7", "علي", "رضايي", "123", ""]]}})";
    f.write(rows);
    f.close();
    const QString pdf = dir.filePath(u"out.pdf"_s);
    CliRun r =
        runCli({u"--program-folder"_s, folder.path(), u"report"_s, u"bank"_s, u"--data"_s, data, u"--pdf"_s, pdf});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QCOMPARE(r.out, pdf + u"\t1\n"_s);
    QVERIFY(pdfText(pdf).contains(u"1,500,000"_s) && pdfText(pdf).contains(u"رضايي"_s));

    // A field the template reads and the data lacks is named.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Here the dataset is a plain array of records. It has the amount but no personnel number, and
    // the error must name that field.
    f.write(R"({"frxDBDataset1": [{"مبلغ": 5}]})");
    f.close();
    r = runCli({u"--program-folder"_s, folder.path(), u"report"_s, u"bank"_s, u"--data"_s, data, u"--pdf"_s, pdf});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(u"شماره پرسنلي"_s), qPrintable(r.err));

    // Destinations the tool must never replace, and data that is no file.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(rows);
    f.close();
    QFile db(folder.file(u"payroll.db"_s));
    QVERIFY(db.open(QIODevice::WriteOnly));
    // Known bytes, so the comparison after the loop can show that a refused run left the file
    // alone.
    db.write("the office's database");
    db.close();
    const QString fifo = dir.filePath(u"fifo"_s);
    QProcess mkfifo;
    mkfifo.start(u"mkfifo"_s, {fifo});
    QVERIFY(mkfifo.waitForFinished() && mkfifo.exitCode() == 0);
    // Each entry holds options and a part of the message they must bring. The first two write into
    // the program folder, the third writes to a pipe, and the last two read from a pipe and an
    // endless device.
    const QList<std::pair<QStringList, QString>> refused{
        {{u"--data"_s, data, u"--pdf"_s, folder.file(u"payroll.db"_s)}, u"از فايل هاي خود نرم افزار"_s},
        {{u"--data"_s, data, u"--pdf"_s, folder.file(u"reports/bank.pdf"_s)}, u"از فايل هاي خود نرم افزار"_s},
        {{u"--data"_s, data, u"--pdf"_s, fifo}, u"فايل عادي نيست"_s},
        {{u"--data"_s, fifo, u"--pdf"_s, pdf}, u"فايل عادي نيست"_s},
        {{u"--data"_s, u"/dev/zero"_s, u"--pdf"_s, pdf}, u"فايل عادي نيست"_s},
    };
    for (const auto &[args, named] : refused) {
        r = runCli(QStringList{u"--program-folder"_s, folder.path(), u"report"_s, u"bank"_s} + args);
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(named), qPrintable(r.err));
    }
    QCOMPARE(bytesOf(folder.file(u"payroll.db"_s)), QByteArray("the office's database"));
    QVERIFY(!QFileInfo::exists(folder.file(u"reports/bank.pdf"_s)));
    // A tool that replaced the pipe with its output would leave a regular file here.
    QVERIFY(!QFileInfo(fifo).isFile());
}

QTEST_MAIN(TestReportCli)
#include "tst_reportcli.moc"
