// The printout of an insurance file pair: pairs another program wrote
// (tests/data/bimefile/make_pairs.py) and one our insurance list wrote, printed
// to PDF and read back by poppler; and `payroll-cli insurance-print`.

#include "base/apperror.h"
#include "clirun.h"
#include "dbase/dbftable.h"
#include "insurance/insurancefilereport.h"
#include "insurancefixture.h"
#include "pdftools.h"
#include "pythonrun.h"
#include "report/report.h"
#include "scripteddialogs.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString noSpaces(QString s)
{
    return s.remove(u' ');
}

// The text of the line starting with `label` (words right to left, no
// spaces), with the texts beside it: a label and figures of different sizes
// may stand on baselines a little apart.
QString lineWith(const QList<PdfLine> &lines, const QString &label, int page = 0)
{
    for (const PdfLine &l : lines) {
        if ((page != 0 && l.page != page) || !noSpaces(l.text).startsWith(label))
            continue;
        QString text = noSpaces(l.text);
        for (const PdfLine &other : lines) {
            if (&other != &l && other.page == l.page && qAbs(other.topMm - l.topMm) < 1.5)
                text += noSpaces(other.text);
        }
        return text;
    }
    return {};
}

// One employee's amounts, in the order the sums print from the right:
// days, daily wage, monthly wage, benefits, insurable, total, employee share,
// deductions, total less deductions.
using Amounts = QList<double>;

QString sumsLine(const QString &label, const Amounts &sums)
{
    QString line = noSpaces(label);
    for (double v : sums)
        line += QLocale(QLocale::English).toString(v, 'f', 0);
    return line;
}

// a + n times b.
Amounts plus(const Amounts &a, int n, const Amounts &b)
{
    Amounts out;
    for (int i = 0; i < b.size(); ++i)
        out << (a.isEmpty() ? 0 : a[i]) + n * b[i];
    return out;
}

// The first employee of the clean pair, and the three of them together.
const Amounts kFirst{30, 1000000, 30000000, 5000000, 35000000, 36000000, 2450000, 2450000, 33550000};
const Amounts kClean{76, 3100000, 80700000, 6500000, 87200000, 90200000, 6104000, 6104000, 84096000};

QString printPdf(const QString &reportsFolder, const QString &pairFolder, const QString &worker, const QString &header,
                 const QString &pdf, const QString &title = QString())
{
    std::unique_ptr<Report> r = insurance_file_report(reportsFolder, QDir(pairFolder).filePath(worker),
                                                      QDir(pairFolder).filePath(header), title);
    r->exportPdf(pdf);
    return pdf;
}

} // namespace

class TestInsuranceFileReport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void totalsPremiumAndHeadCount_data();
    void totalsPremiumAndHeadCount();
    void pageTotalsOnEveryPage();
    void ourOwnPair();
    void titleAndLayoutSource();
    void badValueNamesTheRecord();
    void cliPrints();
    void cliRefuses_data();
    void cliRefuses();

private:
    QTemporaryDir m_pairs;
    QString pairs(const QString &sub) const { return m_pairs.filePath(sub); }
    QString shippedReports() const { return QDir(TestFolder::builtProgramFolder()).filePath(u"reports"_s); }
};

void TestInsuranceFileReport::initTestCase()
{
    const PythonRun run = runPython(u"bimefile/make_pairs.py"_s, {m_pairs.path()});
    QVERIFY2(run.status == 0, run.err.constData());
    // The clean pair whose employee file has the employer's share but no
    // deductions: its field DSW_KOSO renamed in the field descriptor.
    QVERIFY(QDir(m_pairs.path()).mkdir(u"nokoso"_s));
    for (const QString &name : {u"DSKWOR00.DBF"_s, u"DSKKAR00.DBF"_s})
        QVERIFY(QFile::copy(pairs(u"clean/"_s + name), pairs(u"nokoso/"_s + name)));
    QFile worker(pairs(u"nokoso/DSKWOR00.DBF"_s));
    QVERIFY(worker.open(QIODevice::ReadWrite));
    QByteArray bytes = worker.readAll();
    const qsizetype at = bytes.indexOf(QByteArray("DSW_KOSO\0", 9));
    QVERIFY(at > 0 && at < 32 * 40);
    bytes.replace(at, 8, "DSW_KOSX");
    worker.seek(0);
    QCOMPARE(worker.write(bytes), bytes.size());
}

// The clean pair has deductions (DSW_KOSO) and the employer's share per
// record; the plain pair neither. Both headers carry the employer's share in
// DSK_TKOSO only: the whole premium must still hold it.
void TestInsuranceFileReport::totalsPremiumAndHeadCount_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("worker");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("deductionTitle");
    QTest::addColumn<QString>("sums"); // right to left, as the totals line reads

    const QString common = u"76"
                           "3,100,000"
                           "80,700,000"
                           "6,500,000"
                           "87,200,000"
                           "90,200,000"
                           "6,104,000"_s;
    QTest::newRow("deductions") << u"clean"_s << u"DSKWOR00.DBF"_s << u"DSKKAR00.DBF"_s << u"کسورات"_s
                                << common + u"6,104,000"
                                            "84,096,000"_s;
    QTest::newRow("employer share, no deductions")
        << u"nokoso"_s << u"DSKWOR00.DBF"_s << u"DSKKAR00.DBF"_s << u"20%بيمه"_s
        << common + u"17,440,000"
                    "90,200,000"_s;
    QTest::newRow("neither deductions nor employer share")
        << u"plain"_s << u"dskwor05.dbf"_s << u"dskkar05.dbf"_s << u"کسورات"_s
        << common + u"0"
                    "90,200,000"_s;
}

void TestInsuranceFileReport::totalsPremiumAndHeadCount()
{
    QFETCH(QString, folder);
    QFETCH(QString, worker);
    QFETCH(QString, header);
    QFETCH(QString, deductionTitle);
    QFETCH(QString, sums);
    QTemporaryDir out;
    const QString pdf = printPdf(shippedReports(), pairs(folder), worker, header, out.filePath(u"p.pdf"_s));
    QCOMPARE(pdfInfo(pdf).value(u"Pages"_s), u"1"_s);
    QVERIFY2(pdfInfo(pdf).value(u"Page size"_s).contains(u"1191 x 842"_s), // A3 landscape
             qPrintable(pdfInfo(pdf).value(u"Page size"_s)));

    const QString text = noSpaces(pdfText(pdf));
    // The title, the header record decoded, and the employees' decoded names.
    for (const QString &expected :
         {u"ليستبيمهماه"_s, u"کارگاهصندوق"_s, u"1234567890"_s, u"صندوق"_s, u"سرخرود"_s, u"محمد"_s, deductionTitle})
        QVERIFY2(text.contains(expected), qPrintable(expected));

    const QList<PdfLine> lines = pdfLines(pdf);
    QCOMPARE(lineWith(lines, u"جمعکل"_s), u"جمعکل"_s + sums);
    // On a one-page list the page totals are the grand totals.
    QCOMPARE(lineWith(lines, u"جمعصفحه"_s), u"جمعصفحه"_s + sums);
    // Employer share 17,440,000 (DSK_TKOSO) + unemployment 2,616,000 + employee share 6,104,000.
    QCOMPARE(lineWith(lines, u"بيمهسهمکارفرما"_s), u"بيمهسهمکارفرما17,440,000"_s);
    QCOMPARE(lineWith(lines, u"کلحقبيمه"_s), u"کلحقبيمه26,160,000"_s);
    QCOMPARE(lineWith(lines, u"3%بيمه"_s), u"3%بيمه2,616,000"_s);
    QCOMPARE(lineWith(lines, u"تعدادمرد"_s), u"تعدادمرد2"_s);
    QCOMPARE(lineWith(lines, u"تعدادزن"_s), u"تعدادزن1"_s);
}

// The clean pair's three employees and 27 copies of the first run over two
// pages: each page's totals cover its own lines, the grand totals all thirty.
void TestInsuranceFileReport::pageTotalsOnEveryPage()
{
    QTemporaryDir dir;
    for (const QString &name : {u"DSKWOR00.DBF"_s, u"DSKKAR00.DBF"_s}) {
        QVERIFY(QFile::copy(QDir(pairs(u"clean"_s)).filePath(name), dir.filePath(name)));
        QFile::setPermissions(dir.filePath(name), QFile::ReadOwner | QFile::WriteOwner);
    }
    {
        DbfTable t;
        t.open(dir.path(), u"DSKWOR00.DBF"_s);
        t.go(0);
        QList<std::pair<QString, QString>> first;
        for (const DbfTable::Field &f : t.fields())
            first.append({f.name, t.fieldText(f.name)});
        for (int r = 3; r < 30; ++r) {
            t.append();
            for (const auto &[name, value] : first)
                t.setField(name, value);
            t.post();
        }
        t.finish();
    }
    const QString pdf =
        printPdf(shippedReports(), dir.path(), u"DSKWOR00.DBF"_s, u"DSKKAR00.DBF"_s, dir.filePath(u"p.pdf"_s));
    QCOMPARE(pdfInfo(pdf).value(u"Pages"_s), u"2"_s);
    // Copies of the first employee on the first page, by the insurance number
    // standing alone; the other two employees come before them.
    const int copies = int(pdfText(pdf, 1).count(QRegularExpression(u"(?<!\\d)12345678(?!\\d)"_s))) - 1;
    QVERIFY2(copies > 10 && copies < 27, qPrintable(QString::number(copies)));
    const QList<PdfLine> lines = pdfLines(pdf);
    QCOMPARE(lineWith(lines, u"جمعصفحه"_s, 1), sumsLine(u"جمع صفحه"_s, plus(kClean, copies, kFirst)));
    QCOMPARE(lineWith(lines, u"جمعصفحه"_s, 2), sumsLine(u"جمع صفحه"_s, plus({}, 27 - copies, kFirst)));
    QCOMPARE(lineWith(lines, u"جمعکل"_s, 2), sumsLine(u"جمع کل"_s, plus(kClean, 27, kFirst)));
    QCOMPARE(lineWith(lines, u"جمعکل"_s, 1), QString());
    QCOMPARE(lineWith(lines, u"تعدادمرد"_s, 2), u"تعدادمرد29"_s);
    QCOMPARE(lineWith(lines, u"تعدادزن"_s, 2), u"تعدادزن1"_s);
}

// A pair our insurance list wrote from the test workbook: its header template
// has no DSK_TBIM20 either.
void TestInsuranceFileReport::ourOwnPair()
{
    TestFolder folder;
    folder.connect();
    addTestWorkshop(folder.dm());
    ScriptedDialogs dialogs;
    QTemporaryDir dest;
    InsuranceList list(folder.dm());
    QVERIFY(list.generate(testSettings(dest.path())));
    DbfTable header;
    header.open(dest.path(), u"dskkar00.dbf"_s, true);
    QVERIFY(!header.hasField(u"DSK_TBIM20"_s));
    header.go(0);
    const double premium =
        header.fieldNumber(u"DSK_BIC"_s) + header.fieldNumber(u"DSK_TKOSO"_s) + header.fieldNumber(u"DSK_TBIME"_s);
    QVERIFY(header.fieldNumber(u"DSK_TKOSO"_s) > 0);
    header.close();

    const QString pdf = printPdf(folder.file(u"reports"_s), dest.path(), u"dskwor00.dbf"_s, u"dskkar00.dbf"_s,
                                 dest.filePath(u"p.pdf"_s));
    const QList<PdfLine> lines = pdfLines(pdf);
    QCOMPARE(lineWith(lines, u"کلحقبيمه"_s), u"کلحقبيمه"_s + QLocale(QLocale::English).toString(premium, 'f', 0));
    QCOMPARE(lineWith(lines, u"تعدادمرد"_s), u"تعدادمرد"_s + QString::number(list.male_num));
    QCOMPARE(lineWith(lines, u"تعدادزن"_s), u"تعدادزن"_s + QString::number(list.female_num));
}

// The shipped template and the built-in layout print the same; a title with
// brackets prints as typed; a reports folder that is not there still prints.
void TestInsuranceFileReport::titleAndLayoutSource()
{
    QTemporaryDir out;
    // The brackets would make a placeholder of an unknown field, which stops a report.
    const QString title = u"ليست بيمه [کارگاه نمونه]"_s;
    const QString shipped = printPdf(shippedReports(), pairs(u"clean"_s), u"DSKWOR00.DBF"_s, u"DSKKAR00.DBF"_s,
                                     out.filePath(u"shipped.pdf"_s), title);
    const QString builtin = printPdf(out.filePath(u"no-such-folder"_s), pairs(u"clean"_s), u"DSKWOR00.DBF"_s,
                                     u"DSKKAR00.DBF"_s, out.filePath(u"builtin.pdf"_s), title);
    const QString text = pdfText(shipped);
    const QString firstLine = noSpaces(pdfLines(shipped).first().text);
    QVERIFY2(firstLine.contains(u"ليستبيمه"_s) && firstLine.contains(u"کارگاهنمونه"_s) && firstLine.contains(u'[') &&
                 firstLine.contains(u']') && !text.contains(u"نام شرکت"_s),
             qPrintable(firstLine));
    QCOMPARE(pdfText(builtin), text);

    // The built-in layout is the shipped file, compiled in.
    QFile compiled(insurance_report_builtin_template());
    QFile source(QStringLiteral(PAYROLL_SOURCE_DIR) + u"/data/reports/bime_from_dbf.rtpl"_s);
    QVERIFY(compiled.open(QIODevice::ReadOnly) && source.open(QIODevice::ReadOnly));
    QCOMPARE(compiled.readAll(), source.readAll());

    // The built-in layout saves under the reports folder's name (the designer's "save").
    auto r = insurance_file_report(out.filePath(u"no-such-folder"_s), pairs(u"clean"_s) + u"/DSKWOR00.DBF"_s,
                                   pairs(u"clean"_s) + u"/DSKKAR00.DBF"_s);
    QCOMPARE(r->reportTemplate().filePath, out.filePath(u"no-such-folder/bime_from_dbf.rtpl"_s));
    QCOMPARE(insurance_report_title(*r), insurance_report_default_title());
    // Prepared, the title names the month, the year and the workshop.
    r->prepare();
    const QString printed = insurance_report_title(*r);
    QVERIFY2(printed.startsWith(u"ليست بيمه ماه "_s) && printed.contains(u" کارگاه "_s) && !printed.contains(u'['),
             qPrintable(printed));
}

// A numeric field holding no number stops the printout naming it.
void TestInsuranceFileReport::badValueNamesTheRecord()
{
    QTemporaryDir dir;
    for (const QString &name : {u"DSKWOR00.DBF"_s, u"DSKKAR00.DBF"_s})
        QVERIFY(QFile::copy(QDir(pairs(u"clean"_s)).filePath(name), dir.filePath(name)));
    QFile file(dir.filePath(u"DSKWOR00.DBF"_s));
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const qsizetype at = bytes.indexOf("    37200000"); // the second employee's monthly wage
    QVERIFY(at > 0);
    bytes.replace(at, 12, "   37,200000");
    file.seek(0);
    file.write(bytes);
    file.close();
    try {
        insurance_file_report(shippedReports(), dir.filePath(u"DSKWOR00.DBF"_s), dir.filePath(u"DSKKAR00.DBF"_s));
        QFAIL("no error");
    } catch (const AppError &e) {
        QVERIFY2(e.message().contains(u"DSW_MAH"_s) && e.message().contains(u"37,200000"_s) &&
                     e.message().contains(u"رکورد 2"_s),
                 qPrintable(e.message()));
    }
}

void TestInsuranceFileReport::cliPrints()
{
    QTemporaryDir out;
    const QString pdf = out.filePath(u"list.pdf"_s);
    // Either file of the pair, named from the working folder.
    const CliRun run =
        runCli({u"insurance-print"_s, u"dskkar05.dbf"_s, u"--pdf"_s, pdf, u"--title"_s, u"ليست بيمه آذر"_s},
               pairs(u"plain"_s));
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QCOMPARE(run.out.trimmed(), pdf + u"\t1\t3"_s);
    const QString text = pdfText(pdf);
    QVERIFY(text.contains(u"ليست بيمه آذر"_s));
    QVERIFY(text.contains(u"26,160,000"_s));
}

void TestInsuranceFileReport::cliRefuses_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    const QString plain = pairs(u"plain"_s);
    QTest::newRow("not a pair's name") << QStringList{plain + u"/list.dbf"_s} << u"فایل انتخاب شده صحیح نمی باشد"_s;
    QTest::newRow("no employee file") << QStringList{plain + u"/dskkar07.dbf"_s}
                                      << u"فایل DSKWOR07.dbf در مسیر وجود ندارد"_s;
    QTest::newRow("no pdf") << QStringList{plain + u"/dskkar05.dbf"_s, u"--title"_s, u"x"_s} << u"(--pdf)"_s;
}

void TestInsuranceFileReport::cliRefuses()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    QTemporaryDir out;
    const QString pdf = out.filePath(u"list.pdf"_s);
    QStringList all{u"insurance-print"_s};
    all << args;
    if (!args.contains(u"--title"_s))
        all << u"--pdf"_s << pdf;
    const CliRun run = runCli(all);
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QVERIFY(!QFile::exists(pdf));
}

QTEST_MAIN(TestInsuranceFileReport)
#include "tst_insurancefilereport.moc"
