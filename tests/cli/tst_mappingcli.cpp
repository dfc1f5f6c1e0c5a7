// payroll-cli mapping through the real binary, over the workbook of
// tests/data/mapping made by openpyxl.

#include "clirun.h"
#include "insurancefixture.h"

#include <QTest>

namespace {

// Initialised before main, so testData runs here before QTEST_GUILESS_MAIN has created the
// application object.
const QString workbook = TestFolder::testData(u"mapping/payroll.xlsx"_s);

// Workshop 2 with its workbook settings and a bank field, closed for the child processes.
struct CliFolder {
    TestFolder folder;
    CliFolder()
    {
        folder.connect();
        addTestWorkshop(folder.dm());
        QSqlQuery q(folder.dm().UniConnection1());
        TDM::run(q, u"update site set excel_file = :f, caption_no = 2, start_no = 3 where site_code = 2"_s,
                 {{u"f"_s, workbook}});
        // The one field with for_bime 0: plain show leaves it out and plain set keeps its BC,
        // while --all brings it into both.
        TDM::run(q, u"insert into dskwor(site_code, line_no, bime_field, descr, excel_col, for_bime, enabled, "
                    u"for_bank) values (2, 40, 'NET_AMT', 'مبلغ خالص', 'BC', 0, 1, 1)"_s);
        // Each command runs in another process that opens this database itself, so the rows must
        // be written and the connection closed first.
        folder.dm().disconnectDatabase();
    }
    CliRun mapping(const QStringList &args) const
    {
        return runCli(QStringList{u"--program-folder"_s, folder.path(), u"mapping"_s} + args);
    }
    // Drops status and stderr, so a refused command shows up only as missing lines. Rows ending in
    // empty cells survive the split because their tabs remain.
    QStringList lines(const QStringList &args) const { return mapping(args).out.split(u'\n', Qt::SkipEmptyParts); }
};

} // namespace

// Each slot builds its own CliFolder, so slots don't affect each other; within a slot every
// command sees what earlier ones stored, and the order of calls matters.
class TestMappingCli : public QObject {
    Q_OBJECT

private slots:
    void showSetAndCaptions()
    {
        CliFolder f;
        QStringList shown = f.lines({u"show"_s, u"--site"_s, u"2"_s});
        QCOMPARE(shown.size(), 32); // a header and the 31 insurance fields
        QCOMPARE(shown.at(0), u"bime_field\tdescr\tenabled\texcel_col\tcaption"_s);
        QVERIFY(shown.contains(u"DSW_ID\tکد کارگاه\t0\t\t"_s));
        QVERIFY(shown.contains(u"DSW_FNAME\tنام\t1\tC\tحق بيمه سهم کارفرما"_s));
        QVERIFY(f.lines({u"show"_s, u"--site"_s, u"2"_s, u"--all"_s}).contains(u"NET_AMT\tمبلغ خالص\t1\tBC\t"_s));

        // One pair given: every other insurance field loses its column, the bank field keeps its own.
        CliRun r = f.mapping({u"set"_s, u"--site"_s, u"۲"_s, u"DSW_ID1=ab"_s});
        QCOMPARE(r.status, 0);
        QVERIFY(r.err.contains(u"ذخيره گرديد"_s));
        shown = f.lines({u"show"_s, u"--site"_s, u"2"_s, u"--all"_s});
        // The Persian digit ۲ selected workshop 2, and the small letters ab were stored as AB.
        QVERIFY(shown.contains(u"DSW_ID1\tشماره بيمه\t1\tAB\tشماره بیمه"_s));
        // Its column C is gone, but the field stays enabled.
        QVERIFY(shown.contains(u"DSW_FNAME\tنام\t1\t\t"_s));
        QVERIFY(shown.contains(u"NET_AMT\tمبلغ خالص\t1\tBC\t"_s));

        // The caption row: the stored pair, then what the suggestion would pair.
        const QStringList captions = f.lines({u"captions"_s, u"--site"_s, u"2"_s});
        // The header and columns A to AC: 26 + 3 = 29, so the list index equals the column number,
        // and AA is at 27.
        QCOMPARE(captions.size(), 30);
        QCOMPARE(captions.at(0), u"col_name\tdescr\tsample\tfield\tsuggested"_s);
        QCOMPARE(captions.at(1), u"A\tرديف\t1\t\t"_s);
        // The zero-width non-joiner in the caption is printed as it stands and doesn't prevent the
        // suggestion.
        QCOMPARE(captions.at(5), u"E\tپايه\u200cسنوات\t1000\t\tDSW_INC"_s);
        QCOMPARE(captions.at(27), u"AA\tنام\tمحمد\t\tDSW_FNAME"_s);
        // A column with a stored field gets no suggestion.
        QCOMPARE(captions.at(28), u"AB\tشماره بیمه\t12345678\tDSW_ID1\t"_s);
        QCOMPARE(captions.at(29), u"AC\tتوضيحات\tبدون توضيح\t\t"_s);
        // No caption in A: no column.
        QCOMPARE(f.lines({u"captions"_s, u"--site"_s, u"2"_s, u"--sheet"_s, u"2"_s}).size(), 1);

        // --all covers the bank field too.
        QCOMPARE(f.mapping({u"set"_s, u"--site"_s, u"2"_s, u"--all"_s, u"DSW_ID1=B"_s}).status, 0);
        QVERIFY(f.lines({u"show"_s, u"--site"_s, u"2"_s, u"--all"_s}).contains(u"NET_AMT\tمبلغ خالص\t1\t\t"_s));
    }

    void refusedPairsChangeNothing()
    {
        CliFolder f;
        const QStringList before = f.lines({u"show"_s, u"--site"_s, u"2"_s, u"--all"_s});
        // Three faults in one call: C1 is no column, NOPE is no field, and B is given twice. The
        // error must name them all, not just the first.
        CliRun r = f.mapping(
            {u"set"_s, u"--site"_s, u"2"_s, u"DSW_FNAME=C1"_s, u"NOPE=D"_s, u"DSW_LNAME=B"_s, u"DSW_DNAME=B"_s});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(u"C1"_s) && r.err.contains(u"NOPE"_s) && r.err.contains(u"DSW_DNAME"_s),
                 qPrintable(r.err));
        QVERIFY(!r.err.contains(u"ذخيره گرديد"_s));

        r = f.mapping({u"set"_s, u"--site"_s, u"2"_s, u"NET_AMT=C"_s}); // not an insurance field
        QCOMPARE(r.status, 1);
        // Set clears the fields it isn't given, so a call with no pairs must be refused rather
        // than empty the whole mapping.
        r = f.mapping({u"set"_s, u"--site"_s, u"2"_s});
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.contains(u"ليست پايين خالي است ، نميتواند ذخيره شود"_s));
        r = f.mapping({u"set"_s, u"--site"_s, u"9"_s, u"DSW_FNAME=C"_s});
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.contains(u"کد کارگاه وجود ندارد"_s));
        // Compared after all four refusals; DSW_LNAME=B, faultless by itself, must not have been
        // stored either.
        QCOMPARE(f.lines({u"show"_s, u"--site"_s, u"2"_s, u"--all"_s}), before);

        // The stored workbook exists, so this error shows that --workbook takes its place.
        r = f.mapping({u"captions"_s, u"--site"_s, u"2"_s, u"--workbook"_s, workbook + u".gone"_s});
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.contains(u"فايل اکسل وجود ندارد"_s));
    }
};

QTEST_GUILESS_MAIN(TestMappingCli)
#include "tst_mappingcli.moc"
