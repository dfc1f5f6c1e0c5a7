// An insurance file pair read as the viewer reads it: finding the pair, the
// totals against the header, the records the portal would reject.

#include "dbase/dbftable.h"
#include "insurance/insurancefile.h"
#include "insurancefixture.h"
#include "pairfixture.h"
#include "scripteddialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

struct OpenPair {
    DbfTable worker, header;
    explicit OpenPair(const InsurancePair &pair)
    {
        worker.open(QFileInfo(pair.workerPath).path(), QFileInfo(pair.workerPath).fileName(), true);
        header.open(QFileInfo(pair.headerPath).path(), QFileInfo(pair.headerPath).fileName(), true);
    }
};

QStringList states(const InsuranceFileTotals &t)
{
    QStringList out;
    for (const InsuranceTotal &l : t.labels)
        out << (l.state == InsuranceTotal::State::Equal ? u"="_s : l.state == InsuranceTotal::State::Differs ? u"x"_s : u"-"_s);
    return out;
}

} // namespace

class TestInsuranceFile : public QObject {
    Q_OBJECT

private slots:
    void amounts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("fixed");
        QTest::addColumn<bool>("ok");
        QTest::newRow("blank") << u"   "_s << qint64(0) << true;
        QTest::newRow("whole") << u" 1250000"_s << qint64(12500000000) << true;
        QTest::newRow("four decimals") << u"80700000.0001"_s << qint64(807000000001) << true;
        QTest::newRow("fifth decimal rounds up") << u"0.00005"_s << qint64(1) << true;
        QTest::newRow("fifth decimal rounds down") << u"0.00004"_s << qint64(0) << true;
        QTest::newRow("negative") << u"-12.5"_s << qint64(-125000) << true;
        QTest::newRow("not a number") << u"12a"_s << qint64(0) << false;
        QTest::newRow("a point alone") << u"."_s << qint64(0) << false;
    }
    void amounts()
    {
        QFETCH(QString, text);
        QFETCH(qint64, fixed);
        QFETCH(bool, ok);
        const std::optional<qint64> v = amount4(text);
        QCOMPARE(v.has_value(), ok);
        if (ok)
            QCOMPARE(*v, fixed);
    }

    void findsThePairOfEitherFile()
    {
        PairFixture f;
        // Picked in any case, either file: the pair of the same suffix in the same folder.
        for (const QString &picked : {u"plain/dskkar05.dbf"_s, u"plain/DSKWOR05.DBF"_s}) {
            const InsurancePair p = find_insurance_pair(f.dir.filePath(picked));
            QVERIFY2(p.ok(), qPrintable(p.message));
            QCOMPARE(p.suffix, u"05"_s);
            QCOMPARE(QFileInfo(p.workerPath).fileName(), u"dskwor05.dbf"_s);
            QCOMPARE(QFileInfo(p.headerPath).fileName(), u"dskkar05.dbf"_s);
        }
        QCOMPARE(find_insurance_pair(f.file(u"clean"_s, u"dskkar00.dbf"_s)).workerPath,
                 f.file(u"clean"_s, u"DSKWOR00.DBF"_s));

        QCOMPARE(find_insurance_pair(u"dskkar00.dbf"_s).message, u"مسیر را انتخاب کنید"_s);
        QCOMPARE(find_insurance_pair(f.file(u"clean"_s, u"payroll.dbf"_s)).message, u"فایل انتخاب شده صحیح نمی باشد"_s);
        QVERIFY(QFile::remove(f.file(u"plain"_s, u"dskkar05.dbf"_s)));
        const InsurancePair missing = find_insurance_pair(f.file(u"plain"_s, u"dskwor05.dbf"_s));
        QCOMPARE(missing.problem, InsurancePair::Problem::HeaderMissing);
        QCOMPARE(missing.message, u"فایل DSKKAR05.dbf در مسیر وجود ندارد "_s);
        QCOMPARE(find_insurance_pair(f.file(u"plain"_s, u"dskkar07.dbf"_s)).message,
                 u"فایل DSKWOR07.dbf در مسیر وجود ندارد "_s);
    }

    void totalsAgainstTheHeader()
    {
        PairFixture f;
        {
            OpenPair p(find_insurance_pair(f.file(u"clean"_s, u"DSKKAR00.DBF"_s)));
            const InsuranceFileTotals t = insurance_file_totals(p.worker, p.header);
            QCOMPARE(t.records, 3);
            QCOMPARE(states(t), u"= = = = = = = - = = ="_s.split(u' '));
            QVERIFY(t.allEqual());
            QCOMPARE(t.labels[0].text(), u"تعداد : 3"_s);
            QCOMPARE(t.labels[1].text(), u"جمع کارکرد : 76"_s);
            QCOMPARE(t.labels[2].text(), u"جمع دستمزد ماه : 80,700,000"_s);
            // The seniority base is days times the daily base: 30 x 10,000 + 31 x 20,000.
            QCOMPARE(t.labels[9].text(), u"جمع سنوات : 920,000"_s);
            QCOMPARE(t.labels[10].text(), u"جمع تاهل : 5,000,000"_s);
        }
        {
            // A header total one ten-thousandth above the sum already differs.
            OpenPair p(find_insurance_pair(f.file(u"off"_s, u"dskwor00.dbf"_s)));
            const InsuranceFileTotals t = insurance_file_totals(p.worker, p.header);
            QCOMPARE(states(t), u"= = x = = = = - = = ="_s.split(u' '));
            QCOMPARE(*t.labels[2].header - t.labels[2].sum, qint64(1));
            QVERIFY(!t.allEqual());
        }
        {
            // The older layout: no seniority, marriage or deductions; nothing added, nothing coloured.
            OpenPair p(find_insurance_pair(f.file(u"plain"_s, u"dskkar05.dbf"_s)));
            const InsuranceFileTotals t = insurance_file_totals(p.worker, p.header);
            QCOMPARE(states(t), u"= = = = = = = - = - -"_s.split(u' '));
            QCOMPARE(t.labels[9].sum, qint64(0));
        }
    }

    void recordsThePortalWouldReject()
    {
        PairFixture f;
        OpenPair clean(find_insurance_pair(f.file(u"clean"_s, u"DSKKAR00.DBF"_s)));
        QVERIFY(insurance_file_warnings(clean.worker).isEmpty());

        OpenPair faults(find_insurance_pair(f.file(u"faults"_s, u"dskkar00.dbf"_s)));
        QStringList found;
        for (const InsuranceNote &n : insurance_file_warnings(faults.worker))
            found << QString::number(n.row) + u' ' + n.field + u' ' + n.text;
        QCOMPARE(found, (QStringList{u"2 PER_NATCOD 0012345678"_s, u"3 DSW_ID1 1234567"_s, u"4 DSW_DD 32"_s,
                                     u"5 DSW_SEX M"_s, u"6 DSW_BDATE 14021230"_s, u"7 DSW_MAH 29000000"_s,
                                     u"8 DSW_MASH 30000000"_s}));
    }

    // A pair our own insurance list wrote reads back with every total equal,
    // and the list's warnings are the viewer's, record for record.
    void ourOwnListReadsBack()
    {
        TestFolder folder;
        folder.connect();
        addTestWorkshop(folder.dm());
        QTemporaryDir dest;
        ScriptedDialogs dialogs;
        InsuranceList list(folder.dm());
        QVERIFY(list.generate(testSettings(dest.path())));
        OpenPair p(find_insurance_pair(dest.filePath(u"dskkar00.dbf"_s)));
        const InsuranceFileTotals t = insurance_file_totals(p.worker, p.header);
        QCOMPARE(t.records, 4);
        QVERIFY(t.allEqual());
        QCOMPARE(states(t).count(u"="_s), 10); // all but the deductions, which the header does not total
        QStringList fromList, fromFile;
        for (const InsuranceNote &n : list.lastResult.warnings.first)
            fromList << QString::number(n.row - 3) + u' ' + n.field + u' ' + n.text + u' ' + n.reason;
        for (const InsuranceNote &n : insurance_file_warnings(p.worker))
            fromFile << QString::number(n.row) + u' ' + n.field + u' ' + n.text + u' ' + n.reason;
        QCOMPARE(fromFile, fromList);
        QCOMPARE(fromFile.size(), 4);
    }

    void missingFieldStopsTheLoad()
    {
        PairFixture f;
        // The employee table of the pair read as the header: no DSK_NAME.
        OpenPair p(find_insurance_pair(f.file(u"clean"_s, u"DSKKAR00.DBF"_s)));
        try {
            insurance_file_totals(p.worker, p.worker);
            QFAIL("a header without its fields was read");
        } catch (const AppError &e) {
            QVERIFY2(e.message().contains(u"DSK_NAME"_s), qPrintable(e.message()));
        }
    }
};

QTEST_GUILESS_MAIN(TestInsuranceFile)
#include "tst_insurancefile.moc"
