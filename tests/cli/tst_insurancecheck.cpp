// payroll-cli insurance-check through the real binary, over pairs another
// program wrote (tests/data/bimefile/make_pairs.py).

#include "clirun.h"
#include "pairfixture.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestInsuranceCheck : public QObject {
    Q_OBJECT

private slots:
    void sumsBesideTheHeader()
    {
        PairFixture f;
        const CliRun clean = runCli({u"insurance-check"_s, f.file(u"clean"_s, u"DSKKAR00.DBF"_s)});
        QCOMPARE(clean.status, 0);
        const QStringList lines = clean.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 12);
        QCOMPARE(lines[0], u"records\t3"_s);
        QCOMPARE(lines[3], u"جمع دستمزد ماه\t80700000\tDSK_TMAH\t80700000\tok"_s);
        QCOMPARE(lines[8], u"جمع کسور\t6104000\t-\t-\t-"_s);

        // One ten-thousandth is enough to differ, and the status says so.
        const CliRun off = runCli({u"insurance-check"_s, f.file(u"off"_s, u"dskwor00.dbf"_s)});
        QCOMPARE(off.status, 1);
        QVERIFY(off.out.contains(u"جمع دستمزد ماه\t80700000\tDSK_TMAH\t80700000.0001\tdiffers\n"_s));

        // The records the portal would reject are named; they decide nothing.
        const CliRun faults = runCli({u"insurance-check"_s, f.file(u"faults"_s, u"dskwor00.dbf"_s)});
        QCOMPARE(faults.status, 0);
        QCOMPARE(faults.out.count(u"\nwarning\t"_s), 7);

        // A pair in the published layout as other programs write it: no
        // false alarm, the real wage differences on one line, or one line per
        // record with --all; totals equal, so the status is 0.
        const QString published = f.file(u"published"_s, u"dskwor00.dbf"_s);
        const CliRun grouped = runCli({u"insurance-check"_s, published});
        QCOMPARE(grouped.status, 0);
        QCOMPARE(grouped.out.count(u"\nwarning\t"_s), 1);
        QVERIFY2(grouped.out.contains(u"DSW_MAH"_s) && grouped.out.contains(u"در 3 رکورد"_s), qPrintable(grouped.out));
        const CliRun all = runCli({u"insurance-check"_s, u"--all"_s, published});
        QCOMPARE(all.status, 0);
        QCOMPARE(all.out.count(u"\nwarning\t"_s), 3);

        const CliRun wrong = runCli({u"insurance-check"_s, f.file(u"clean"_s, u"list.dbf"_s)});
        QCOMPARE(wrong.status, 1);
        QVERIFY2(wrong.err.contains(u"فایل انتخاب شده صحیح نمی باشد"_s), qPrintable(wrong.err));
    }
};

QTEST_GUILESS_MAIN(TestInsuranceCheck)
#include "tst_insurancecheck.moc"
