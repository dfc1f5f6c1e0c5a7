/*
 * Checks the helpers that read a payroll sheet: column letters, the check of a column mapping,
 * dates, numbers, and the search for the last employee row. The first tests are driven by tables
 * of plain values and need no workbook. The last one opens the test workbook and depends on which
 * of its rows are filled. Questions and messages go through ScriptedDialogs, which supplies the
 * answers and records what was shown, so it has to exist before the call under test.
 */
#include "base/apperror.h"
#include "scripteddialogs.h"
#include "testfolder.h"
#include "workbook/dskdate.h"
#include "workbook/readingsteps.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace readingsteps;

class TestReadingSteps : public QObject {
    Q_OBJECT

private slots:
    // The index counts from 0, and the letters have no zero digit: after Z (25) comes AA (26), not
    // BA. ZZ is 26 + 26 * 26 - 1 = 701, the last name of two letters.
    void columnLetters_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("letters");
        QTest::newRow("first") << 0 << u"A"_s;
        QTest::newRow("Z") << 25 << u"Z"_s;
        QTest::newRow("AA") << 26 << u"AA"_s;
        QTest::newRow("AB") << 27 << u"AB"_s;
        QTest::newRow("AZ") << 51 << u"AZ"_s;
        QTest::newRow("BA") << 52 << u"BA"_s;
        QTest::newRow("ZZ") << 701 << u"ZZ"_s;
    }
    void columnLetters()
    {
        QFETCH(int, index);
        QFETCH(QString, letters);
        QCOMPARE(column_letters(index), letters);
    }

    // An enabled row passes with capital letters only, so blanks, digits and an empty text fail.
    // The last row has the same kind of error but is disabled and therefore passes.
    void columnLetterCheck_data()
    {
        QTest::addColumn<QString>("letters");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("passes");
        QTest::newRow("lower case") << u"ab"_s << true << false;
        QTest::newRow("leading blank") << u" C"_s << true << false;
        QTest::newRow("digit") << u"C1"_s << true << false;
        QTest::newRow("empty") << QString() << true << false;
        QTest::newRow("two capitals") << u"AB"_s << true << true;
        QTest::newRow("disabled is not checked") << u"c"_s << false << true;
    }
    void columnLetterCheck()
    {
        QFETCH(QString, letters);
        QFETCH(bool, enabled);
        QFETCH(bool, passes);
        ScriptedDialogs dialogs;
        // The first row is always valid and carries number 3, the second holds the letters under
        // test and number 7. The message must name 7, which shows that the number comes from the
        // failing row.
        const QList<MappingRow> rows{{u"DSW_ID1"_s, u"B"_s, 3, true, false, {}}, {u"DSW_FNAME"_s, letters, 7, enabled, true, {}}};
        QCOMPARE(column_letter_check(rows), passes);
        if (passes) {
            QVERIFY(dialogs.shown.isEmpty());
        } else {
            QCOMPARE(dialogs.texts(), QStringList{u"نام ستون وارد شده صحيح نمي باشد بايد حرف انگليسي باشد\r\nرديف : 7"_s});
        }
        // With a site code the message gets a third line; the check above expects only two.
        QCOMPARE(column_letter_message(7, u"12"_s),
                 u"نام ستون وارد شده صحيح نمي باشد بايد حرف انگليسي باشد\r\nرديف : 7\r\nکد سايت : 12"_s);
    }

    // The length of the text decides how it is read. In the row without repair, 1402/5/9 has eight
    // characters like yy/mm/dd, so the parts are taken from fixed places: 14, then 2/, then /9.
    // With the century 13 in front this gives 13142//9.
    void dskDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("yy/mm/dd") << u"02/05/09"_s << u"14020509"_s;
        QTest::newRow("yyyy/mm/dd") << u"1402/05/09"_s << u"14020509"_s;
        QTest::newRow("yymmdd") << u"020509"_s << u"14020509"_s;
        QTest::newRow("yyyymmdd") << u"14020509"_s << u"14020509"_s;
        // The separators are dropped and the digits kept; there is no conversion between
        // calendars.
        QTest::newRow("gregorian dashes") << u"2023-05-09"_s << u"20230509"_s;
        // No repair; "14" reads as a two-digit year past this one.
        QTest::newRow("short month, no repair") << u"1402/5/9"_s << u"13142//9"_s;
        // Six characters count as yymmdd whatever they are, so the text stays as it is behind the
        // century.
        QTest::newRow("length 6 garbage") << u"5/9/02"_s << u"145/9/02"_s;
        QTest::newRow("length 9") << u"1402/5/09"_s << QString();
        QTest::newRow("empty") << QString() << QString();
        // A two-digit year past this year is last century: a birth date, not the future.
        QTest::newRow("birth yy/mm/dd") << u"65/05/09"_s << u"13650509"_s;
        QTest::newRow("birth yymmdd") << u"650509"_s << u"13650509"_s;
        // The current year itself still belongs to this century: 05 is not past 1405, while 06 in
        // the next row is and becomes 1306.
        QTest::newRow("this year") << u"05/01/01"_s << u"14050101"_s;
        QTest::newRow("next year") << u"06/01/01"_s << u"13060101"_s;
    }
    void dskDate()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // The current year is passed in as 1405, so the expected centuries do not change with the
        // clock.
        QCOMPARE(to_dsk_date(text, 1405), expected);
    }

    void numberReading()
    {
        double v = 0;
        QVERIFY(number_reading(u"1500000"_s, v));
        QCOMPARE(v, 1500000.0);
        QVERIFY(number_reading(u"12.5"_s, v));
        QCOMPARE(v, 12.5);
        // Grouping commas and a minus sign are refused, not skipped.
        QVERIFY(!number_reading(u"1,500,000"_s, v));
        QVERIFY(!number_reading(u"-5"_s, v));
        QVERIFY(!number_reading(QString(), v));
        QVERIFY(number_reading(u"5."_s, v));
        QCOMPARE(v, 5.0);
        // v still holds 5 from the reading before, so the 0 has to come from the lone point.
        QVERIFY(number_reading(u"."_s, v));
        QCOMPARE(v, 0.0);
    }

    void sheetAndEnd()
    {
        ScriptedDialogs dialogs;
        const auto reader = open_payroll_sheet(TestFolder::testData(u"insurance/payroll.xlsx"_s), QString(), 1);
        // The answers are used in this order: the first confirmation gets No and must fail, the
        // second gets Yes.
        dialogs.answers = {mrNo, mrYes};
        QVERIFY(!sheet_name_confirmation(*reader));
        QVERIFY(sheet_name_confirmation(*reader));
        QCOMPARE(dialogs.shown.first().text, u"نام sheet در اکسل : \"\u2068حقوق آذر\u2069\" مي باشد ، آيا ادامه ميدهيد؟ "_s);
        QCOMPARE(dialogs.shown.first().kind, TMsgDlgType::mtConfirmation);
        QCOMPARE(dialogs.shown.first().buttons, mbYesNo);

        QCOMPARE(smart_end_row(*reader, u"B"_s, 4), 7);  // the totals row has no insurance number
        // The result is the row before the start, 8 - 1 = 7, so a loop from start to end runs zero
        // times.
        QCOMPARE(smart_end_row(*reader, u"B"_s, 8), 7);  // an empty start row: no employees
        QCOMPARE(smart_end_row(*reader, u"B"_s, 11), 11);
        QCOMPARE(smart_end_row(*reader, u"B"_s, 20), 30); // row 31 is empty
        QCOMPARE(cell_address(u"C"_s, 12), u"C12"_s);
        QVERIFY_THROWS_EXCEPTION(AppError, open_payroll_sheet(TestFolder::testData(u"insurance/payroll.xlsx"_s), QString(), 3));
    }
};

QTEST_GUILESS_MAIN(TestReadingSteps)
#include "tst_readingsteps.moc"
