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

        const CliRun wrong = runCli({u"insurance-check"_s, f.file(u"clean"_s, u"list.dbf"_s)});
        QCOMPARE(wrong.status, 1);
        QVERIFY2(wrong.err.contains(u"فایل انتخاب شده صحیح نمی باشد"_s), qPrintable(wrong.err));
    }
};

QTEST_GUILESS_MAIN(TestInsuranceCheck)
#include "tst_insurancecheck.moc"
