// An insurance file pair read as the viewer reads it: finding the pair, the
// totals against the header, the records the portal would reject.

#include "dbase/dbftable.h"
#include "insurance/insurancechecks.h"
#include "insurance/insuranceexport.h"
#include "insurance/insurancefile.h"
#include "insurancefixture.h"
#include "pairfixture.h"
#include "scripteddialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Both tables of a pair, open for as long as the object lives. The pair is read only during
// construction, so a temporary from find_insurance_pair will do. Its ok() is not looked at here.
struct OpenPair {
    DbfTable worker, header;
    explicit OpenPair(const InsurancePair &pair)
    {
        worker.open(QFileInfo(pair.workerPath).path(), QFileInfo(pair.workerPath).fileName(), true);
        header.open(QFileInfo(pair.headerPath).path(), QFileInfo(pair.headerPath).fileName(), true);
    }
};

// The record checks of one field's text, as the viewer reads it.
QStringList notesOn(const QString &field, const QString &text)
{
    QStringList out;
    RecordValues values;
    const auto &names = RecordValues::names();
    // The values stand in the same order as names(), so the position of the name is the index of
    // its text. The field must be one of those names, as there is no check for an unknown one.
    values.text[std::find(names.cbegin(), names.cend(), field) - names.cbegin()] = text;
    // The other fields keep their defaults, and these must raise no note themselves, or the cases
    // that expect an empty list would fail. The year is fixed at 1405, so the results do not move
    // with the calendar.
    for (const RecordWarning &w : employee_record_warnings(values, 1405))
        out << w.field + u' ' + w.reason;
    return out;
}

// The notes of a file pair, one line per kind: field, count, records.
QStringList groupsOf(const InsuranceNoteGroups &groups, int rowOffset = 0)
{
    QStringList out;
    for (const InsuranceNoteGroup &g : groups.groups) {
        QStringList rows;
        // The offset turns a workbook row into a record number: with 3, row 4 becomes record 1.
        // The records listed here can be fewer than the count in g.records.
        for (const InsuranceNote &n : g.first)
            rows << QString::number(n.row - rowOffset) + u':' + n.id1;
        out << g.field + u' ' + QString::number(g.records) + u' ' + rows.join(u',');
    }
    return out;
}

QStringList states(const InsuranceFileTotals &t)
{
    QStringList out;
    // One sign per total in label order: "=" equal, "x" different, "-" for any other state, such
    // as a total that has nothing to be compared with.
    for (const InsuranceTotal &l : t.labels)
        out << (l.state == InsuranceTotal::State::Equal     ? u"="_s
                : l.state == InsuranceTotal::State::Differs ? u"x"_s
                                                            : u"-"_s);
    return out;
}

} // namespace

// Qt Test runs the private slots as tests; a slot whose name ends in _data fills the table for the
// test of the same name, which then runs once per row.
class TestInsuranceFile : public QObject {
    Q_OBJECT

private slots:
    void amounts_data()
    {
        QTest::addColumn<QString>("text");
        // Amounts are whole numbers of ten-thousandths: 1250000 becomes 12,500,000,000. Sums and
        // comparisons are then exact to the fourth decimal.
        QTest::addColumn<qint64>("fixed");
        QTest::addColumn<bool>("ok");
        QTest::newRow("blank") << u"   "_s << qint64(0) << true;
        QTest::newRow("whole") << u" 1250000"_s << qint64(12500000000) << true;
        QTest::newRow("four decimals") << u"80700000.0001"_s << qint64(807000000001) << true;
        // 0.00005 is half a ten-thousandth and goes up to 1; 0.00004 in the next row is 0.4 of one
        // and goes to 0.
        QTest::newRow("fifth decimal rounds up") << u"0.00005"_s << qint64(1) << true;
        QTest::newRow("fifth decimal rounds down") << u"0.00004"_s << qint64(0) << true;
        QTest::newRow("negative") << u"-12.5"_s << qint64(-125000) << true;
        // One wrong character spoils the whole text; the leading 12 is not taken. Blank text
        // counts as zero, but a point without digits is no number.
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
        // A refused text has no value to read, so the 0 in those rows is never compared.
        if (ok)
            QCOMPARE(*v, fixed);
    }

    void findsThePairOfEitherFile()
    {
        PairFixture f;
        // Picked in any case, either file: the pair of the same suffix in the same folder.
        for (const QString &picked : {u"plain/dskkar05.dbf"_s, u"plain/DSKWOR05.DBF"_s}) {
            // Both picks must lead to the same two names, in the lower case expected below,
            // whatever case was picked.
            const InsurancePair p = find_insurance_pair(f.dir.filePath(picked));
            QVERIFY2(p.ok(), qPrintable(p.message));
            QCOMPARE(p.suffix, u"05"_s);
            QCOMPARE(QFileInfo(p.workerPath).fileName(), u"dskwor05.dbf"_s);
            QCOMPARE(QFileInfo(p.headerPath).fileName(), u"dskkar05.dbf"_s);
        }
        // The other way round: a lower-case pick finds the worker file whose name is in capitals.
        QCOMPARE(find_insurance_pair(f.file(u"clean"_s, u"dskkar00.dbf"_s)).workerPath,
                 f.file(u"clean"_s, u"DSKWOR00.DBF"_s));

        // A bare file name without a folder is answered with the request to choose a path.
        QCOMPARE(find_insurance_pair(u"dskkar00.dbf"_s).message, u"مسیر را انتخاب کنید"_s);
        QCOMPARE(find_insurance_pair(f.file(u"clean"_s, u"payroll.dbf"_s)).message, u"فایل انتخاب شده صحیح نمی باشد"_s);
        // With the header gone, only the worker file of suffix 05 is left to be picked.
        QVERIFY(QFile::remove(f.file(u"plain"_s, u"dskkar05.dbf"_s)));
        const InsurancePair missing = find_insurance_pair(f.file(u"plain"_s, u"dskwor05.dbf"_s));
        QCOMPARE(missing.problem, InsurancePair::Problem::HeaderMissing);
        // The message names the file in capitals with the picked suffix and ends in a space; the
        // comparison is exact, so the space matters.
        QCOMPARE(missing.message, u"فایل DSKKAR05.dbf در مسیر وجود ندارد "_s);
        // Picked by its header name, suffix 07 is answered with the name of the worker file.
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
            // The eighth total, the deductions, stays "-" even in a pair without differences.
            QCOMPARE(states(t), u"= = = = = = = - = = ="_s.split(u' '));
            // A total that is not compared does not stop allEqual() from being true.
            QVERIFY(t.allEqual());
            QCOMPARE(t.labels[0].text(), u"تعداد : 3"_s);
            // 30 and 31 of these 76 days carry the seniority base summed below; the other 15 add
            // nothing to it.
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
            // One unit is 0.0001. The states are compared first, so the header's optional value is
            // read only once the total is known to be marked as different.
            QCOMPARE(*t.labels[2].header - t.labels[2].sum, qint64(1));
            QVERIFY(!t.allEqual());
        }
        {
            // The older layout: no seniority, marriage or deductions; nothing added, nothing coloured.
            OpenPair p(find_insurance_pair(f.file(u"plain"_s, u"dskkar05.dbf"_s)));
            const InsuranceFileTotals t = insurance_file_totals(p.worker, p.header);
            QCOMPARE(states(t), u"= = = = = = = - = - -"_s.split(u' '));
            // Fields that the layout lacks add up to zero and do not raise an error.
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
        // Records 2 to 8 carry one fault each, and record 1 none. Rows count from 1, and the text
        // is the stored value that caused the note.
        QCOMPARE(found,
                 (QStringList{u"2 PER_NATCOD 0012345678"_s, u"3 DSW_ID1 1234567"_s, u"4 DSW_DD 32"_s, u"5 DSW_SEX M"_s,
                              u"6 DSW_BDATE 14021230"_s, u"7 DSW_MAH 29000000"_s, u"8 DSW_MASH 30000000"_s}));
    }

    // Dates in every form real files carry, read as Jalali days.
    void recordDates_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("noted");
        QTest::newRow("yy/mm/dd") << u"DSW_BDATE"_s << u"50/06/01"_s << false;
        // The first six Jalali months have 31 days, so 31 is right in month 2. Mehr, the seventh,
        // has 30, which is why its 31st is noted further down.
        QTest::newRow("31 Ordibehesht") << u"DSW_BDATE"_s << u"61/02/31"_s << false;
        QTest::newRow("yyyymmdd") << u"DSW_BDATE"_s << u"13650509"_s << false;
        QTest::newRow("yyyy/mm/dd") << u"DSW_SDATE"_s << u"1399/07/01"_s << false;
        QTest::newRow("yyyy-mm-dd") << u"DSW_SDATE"_s << u"1399-07-01"_s << false;
        QTest::newRow("this century") << u"DSW_EDATE"_s << u"03/09/20"_s << false;
        // A zero passes as an empty issue or start date, but a birth date of 0 is noted.
        QTest::newRow("issue date 0") << u"DSW_IDATE"_s << u"0"_s << false;
        QTest::newRow("start date 0") << u"DSW_SDATE"_s << u"0"_s << false;
        QTest::newRow("empty") << u"DSW_EDATE"_s << u""_s << false;
        QTest::newRow("birth date 0") << u"DSW_BDATE"_s << u"0"_s << true;
        QTest::newRow("month 13") << u"DSW_BDATE"_s << u"65/13/45"_s << true;
        QTest::newRow("31 Mehr") << u"DSW_SDATE"_s << u"1403/07/31"_s << true;
        // 02 is read as 1402, whose Esfand has 29 days; 03 in the next row is 1403, a leap year
        // with 30.
        QTest::newRow("30 Esfand, no leap year") << u"DSW_BDATE"_s << u"02/12/30"_s << true;
        QTest::newRow("30 Esfand, leap year") << u"DSW_BDATE"_s << u"03/12/30"_s << false;
        // Six digits without separators are refused, while the eight digits of 13650509 are
        // accepted.
        QTest::newRow("yymmdd") << u"DSW_BDATE"_s << u"650509"_s << true;
        QTest::newRow("letters") << u"DSW_IDATE"_s << u"abcdefgh"_s << true;
    }
    void recordDates()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, noted);
        // A bad date gives exactly one note and a good one none, so a second note on the same
        // record would fail as well.
        QCOMPARE(notesOn(field, text), noted ? QStringList{field + u" تاريخ معتبر نيست"_s} : QStringList());
    }

    // Days times the daily wage may miss the monthly wage by the daily wage's
    // rounding; a real difference is noted.
    void wageRounding_data()
    {
        QTest::addColumn<double>("days");
        QTest::addColumn<double>("daily");
        QTest::addColumn<double>("monthly");
        QTest::addColumn<bool>("matches");
        QTest::newRow("exact") << 30.0 << 1000000.0 << 30000000.0 << true;
        // 30 x 3,472,222 = 104,166,660, which is 10 below the monthly wage.
        QTest::newRow("10 rials short in 30 days") << 30.0 << 3472222.0 << 104166670.0 << true;
        QTest::newRow("29 rials in 30 days") << 30.0 << 1000.0 << 30029.0 << true;
        // 31 x 10,000,000 = 310,000,000. A gap of 300,000 is 0.097 percent and passes; 400,000 in
        // the next row is 0.129 percent and does not.
        QTest::newRow("0.1 percent") << 31.0 << 10000000.0 << 310300000.0 << true;
        QTest::newRow("above 0.1 percent") << 31.0 << 10000000.0 << 310400000.0 << false;
        // 30 x 2,592,593 = 77,777,790, so 499,990 are missing, about 0.64 percent.
        QTest::newRow("half a million") << 30.0 << 2592593.0 << 78277780.0 << false;
        // Without days the product is 0, so any real wage differs, while a wage of 0 matches.
        QTest::newRow("no days, a wage") << 0.0 << 1000.0 << 5000.0 << false;
        QTest::newRow("no days, no wage") << 0.0 << 1000.0 << 0.0 << true;
    }
    void wageRounding()
    {
        QFETCH(double, days);
        QFETCH(double, daily);
        QFETCH(double, monthly);
        QFETCH(bool, matches);
        QCOMPARE(wage_matches(days, daily, monthly), matches);
    }

    // Pairs other programs wrote in the published layout: yy/mm/dd dates,
    // issue dates of 0 and rounded daily wages give no note; the three real
    // wage differences are one line naming their records.
    void otherProgramsPairsWithoutFalseAlarms()
    {
        PairFixture f;
        OpenPair p(find_insurance_pair(f.file(u"published"_s, u"dskwor00.dbf"_s)));
        // The totals can all agree while single records are noted: these are two separate checks.
        QVERIFY(insurance_file_totals(p.worker, p.header).allEqual());
        const InsuranceNoteGroups groups = group_insurance_notes(insurance_file_warnings(p.worker));
        // Three records share one group, each shown as row and id.
        QCOMPARE(groupsOf(groups), QStringList{u"DSW_MAH 3 5:32085159,7:32625445,9:33165731"_s});
        QCOMPARE(groups.records(), 3);
        // The comparison above has made sure that there is one group, so a first line exists.
        const QString line = groups.lines().first();
        QVERIFY2(line.contains(u"در 3 رکورد : رديف 5 ("_s), qPrintable(line));

        OpenPair bad(find_insurance_pair(f.file(u"baddate"_s, u"dskwor00.dbf"_s)));
        QStringList dates;
        for (const InsuranceNote &n : insurance_file_warnings(bad.worker)) {
            // Other kinds of notes on this pair are left aside; just the birth dates are under
            // test.
            if (n.field == u"DSW_BDATE"_s)
                dates << QString::number(n.row) + u' ' + n.text + u' ' + n.reason;
        }
        QCOMPARE(dates, QStringList{u"3 65/13/45 تاريخ معتبر نيست"_s});
    }

    // More than five records of a kind: the first five, and how many more.
    void groupsShowFiveRecords()
    {
        InsuranceNoteGroups groups;
        for (int row = 1; row <= 7; ++row) {
            // The ids are eleven times the row, so a listed id shows at once which record it came
            // from.
            groups.add({row, u"DSW_SEX"_s, u"جنسيت"_s, u"M"_s, u"x"_s, {}, QString::number(row * 11)});
            // Record 2 gets a second note of another kind, in between the notes of the first kind.
            if (row == 2)
                groups.add({row, u"PER_NATCOD"_s, u"کد ملي"_s, u"1"_s, u"y"_s, {}, u"22"_s});
        }
        // Eight notes were added, but record 2 has two of them and counts once.
        QCOMPARE(groups.records(), 7);
        // The count is the full 7 although five records are listed.
        QCOMPARE(groupsOf(groups), (QStringList{u"DSW_SEX 7 1:11,2:22,3:33,4:44,5:55"_s, u"PER_NATCOD 1 2:22"_s}));
        // 7 records less the 5 listed leaves 2.
        QVERIFY(groups.lines().first().endsWith(u" و 2 رکورد ديگر"_s));
    }

    // The older layouts of 31 and 26 fields read as they always did.
    void olderLayoutsStillRead()
    {
        PairFixture f;
        OpenPair p(find_insurance_pair(f.file(u"older"_s, u"dskkar00.dbf"_s)));
        QCOMPARE(p.worker.fields().size(), 31);
        QCOMPARE(p.header.fields().size(), 26);
        const InsuranceFileTotals t = insurance_file_totals(p.worker, p.header);
        QCOMPARE(states(t), u"= = = = = = = - = = ="_s.split(u' '));
        // The deductions are summed and shown even though their state is "-".
        QCOMPARE(t.labels[7].text(), u"جمع کسور : 6,104,000"_s);
        QVERIFY(insurance_file_warnings(p.worker).isEmpty());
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
        // Ten of the eleven signs.
        QCOMPARE(states(t).count(u"="_s), 10); // all but the deductions, which the header does not total
        // The workbook's rows 4 to 7 are the file's records 1 to 4.
        const QStringList fromFile = groupsOf(group_insurance_notes(insurance_file_warnings(p.worker)));
        // The list's notes carry workbook rows, so 3 is taken off before they are compared with
        // the file's record numbers.
        QCOMPARE(groupsOf(list.lastResult.warnings, 3), fromFile);
        // The groups stand in the order in which their first record turns up: records 1 to 3 come
        // before record 4.
        QCOMPARE(fromFile,
                 (QStringList{u"PER_NATCOD 3 1:12345678,2:23456789,3:34567890"_s, u"DSW_SEX 1 4:45678901"_s}));
    }

    void missingFieldStopsTheLoad()
    {
        PairFixture f;
        // The employee table of the pair read as the header: no DSK_NAME.
        OpenPair p(find_insurance_pair(f.file(u"clean"_s, u"DSKKAR00.DBF"_s)));
        try {
            // The worker table is passed in both places, so the lookup of the header's fields has
            // to fail. Reaching the next line means that nothing was thrown.
            insurance_file_totals(p.worker, p.worker);
            QFAIL("a header without its fields was read");
        } catch (const AppError &e) {
            // The error must name the field, so that the reader of the message knows what the file
            // lacks.
            QVERIFY2(e.message().contains(u"DSK_NAME"_s), qPrintable(e.message()));
        }
    }

    // A header's year as the record's year-month takes it: two digits fall in
    // the century within fifty years of this year.
    void headerYears_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<int>("thisYear");
        QTest::addColumn<QString>("full");
        // 1403 is 2 years from 1405 and 1303 is 102 away, so the nearer one is taken.
        QTest::newRow("03 in 1405") << u" 3"_s << 1405 << u"1403"_s;
        QTest::newRow("99 in 1405") << u"99"_s << 1405 << u"1399"_s;
        // The nearer year may also lie ahead: from 1399, 01 is 1401 and not 1301.
        QTest::newRow("01 in 1399") << u"01"_s << 1399 << u"1401"_s;
        QTest::newRow("four digits") << u"1402"_s << 1405 << u"1402"_s;
        QTest::newRow("Persian digits") << u"\u06F0\u06F4"_s << 1405 << u"1404"_s;
        // Blank, three-digit and negative years give an empty result, not a guessed year.
        QTest::newRow("blank") << u"  "_s << 1405 << QString();
        QTest::newRow("three digits") << u"140"_s << 1405 << QString();
        QTest::newRow("negative") << u"-3"_s << 1405 << QString();
    }
    void headerYears()
    {
        QFETCH(QString, year);
        QFETCH(int, thisYear);
        QFETCH(QString, full);
        // The current year is handed in, so the cases hold whenever the tests are run.
        QCOMPARE(insuranceexport::fullYear(year, thisYear), full);
    }
};

// Only a core application is started, so no test here may open a real window.
QTEST_GUILESS_MAIN(TestInsuranceFile)
#include "tst_insurancefile.moc"
