// The one place where a cell value becomes text, the A1 addresses, and the
// rules that tell a date format from a number format.

#include "sheets/cellvalue.h"
#include "sheets/workbookreader.h"
#include "sheets/xlsx_sheet.h"
#include "sheets/xlsx_styles.h"

#include <QTest>

#include <charconv>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

// Runs cell values, A1 addresses, format codes and ISO dates through the sheet readers' conversion
// functions and compares the results with fixed expectations. Most checks are tables: Qt Test
// calls a slot ending in _data first, then runs the slot of the same name once for each row, and
// QFETCH picks the columns by name. A column's name and type must therefore agree in both slots.
// The two address and date parsers mark malformed input with -1 in an expected column instead of a
// separate flag. The slots share no state, so they can run in any order.
class TestCellText : public QObject {
    Q_OBJECT
private slots:
    void numbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 1250000.0 << u"1250000"_s;
        QTest::newRow("half") << 12.5 << u"12.5"_s;
        // Whole amounts at the digit writer's edges: one digit, two, three, the longest.
        QTest::newRow("one digit") << 7.0 << u"7"_s;
        QTest::newRow("two digits") << 10.0 << u"10"_s;
        QTest::newRow("three digits") << 100.0 << u"100"_s;
        QTest::newRow("negative whole") << -1250000.0 << u"-1250000"_s;
        QTest::newRow("largest whole") << 999999999999999.0 << u"999999999999999"_s;
        QTest::newRow("negative hundredths under one") << -0.05 << u"-0.05"_s;
        // The sum is stored as 0.30000000000000004; at 15 significant digits the tail is gone and
        // 0.3 remains.
        QTest::newRow("binary noise") << 0.1 + 0.2 << u"0.3"_s;
        QTest::newRow("noise above") << 1.0000000000000002 << u"1"_s;
        QTest::newRow("zero") << 0.0 << u"0"_s;
        // The sign bit of a negative zero must not reach the text, or an empty balance would read
        // as -0.
        QTest::newRow("negative zero") << -0.0 << u"0"_s;
        QTest::newRow("negative") << -4500.75 << u"-4500.75"_s;
        QTest::newRow("hundredths") << 1234.56 << u"1234.56"_s;
        QTest::newRow("five hundredths") << 0.05 << u"0.05"_s;
        QTest::newRow("negative tenth") << -0.5 << u"-0.5"_s;
        QTest::newRow("hundredths near the top") << 999999999999.99 << u"999999999999.99"_s;
        QTest::newRow("three decimals") << 1.125 << u"1.125"_s;
        QTest::newRow("fifteen digits") << 123456789012345.0 << u"123456789012345"_s;
        // This value fits a double exactly, so the last digit is lost to the limit of 15
        // significant digits: ...7891 becomes ...7890. Identifiers of 16 digits survive only as
        // text cells.
        QTest::newRow("sixteen digits rounded") << 6037991234567891.0 << u"6037991234567890"_s;
        QTest::newRow("third") << 1.0 / 3 << u"0.333333333333333"_s;
        QTest::newRow("small") << 0.000125 << u"0.000125"_s;
        QTest::newRow("tiny") << 1.5e-10 << u"1.5E-10"_s;
        QTest::newRow("huge") << 2.5e21 << u"2.5E+21"_s;
        // Together with the row above this brackets the switch of notation: 1e20 is still written
        // out in full, 2.5e21 takes an exponent.
        QTest::newRow("largest positional") << 1e20 << u"100000000000000000000"_s;
        QTest::newRow("rounds up a digit") << 9.9999999999999995 << u"10"_s;
    }
    // Amounts in cents take a short way: it must give the shortest text that
    // reads back as the same double, as the general conversion does.
    void centsAgreeWithShortestText()
    {
        // A fixed seed gives the same values on every run, so a failure can be repeated. It must
        // not be zero, because the shifts and xors below would then yield zero forever.
        quint64 state = 88172645463325252ull;
        for (int i = 0; i < 200000; ++i) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            // The remainder is taken unsigned and cast before the subtraction, so k runs from
            // -90000000000000 to 89999999999999 without wrapping.
            const long long k = static_cast<long long>(state % 180000000000000ull) - 90000000000000ll;
            // Odd rounds give cents, even rounds three decimals below 10000 in size. With k =
            // -1234567 they are -12345.67 and -1234.567, since % keeps the sign of k.
            const double v = (i % 2 ? static_cast<double>(k) / 100 : static_cast<double>(k % 10000000) / 1000);
            // Whole values have no decimals to test here; numbers_data() covers them.
            if (v == std::trunc(v))
                continue;
            char expected[64];
            // Without a precision to_chars writes the fewest digits that read back as the same
            // double, and fixed rules out an exponent. It adds no terminating zero, so the length
            // comes from the returned end pointer.
            const auto end = std::to_chars(expected, expected + sizeof expected, v, std::chars_format::fixed).ptr;
            const QString text = cellText(CellValue::fromNumber(v));
            QCOMPARE(text, QString::fromLatin1(expected, end - expected));
        }
    }

    void numbers()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(cellText(CellValue::fromNumber(value)), text);
    }

    void dates_data()
    {
        QTest::addColumn<double>("serial");
        QTest::addColumn<QString>("text");
        // Expected Jalali dates from ICU's Persian calendar.
        QTest::newRow("nowruz 1403") << 45371.0 << u"1403/01/01"_s;
        QTest::newRow("last day of 1402") << 45370.0 << u"1402/12/29"_s;
        QTest::newRow("2000-01-01") << 36526.0 << u"1378/10/11"_s;
        QTest::newRow("2028-09-04") << 47000.0 << u"1407/06/14"_s;
        // Serials count days from 1899-12-30, so 61 is 1 March 1900.
        QTest::newRow("1900-03-01") << 61.0 << u"1278/12/10"_s;
        QTest::newRow("noon") << 45371.5 << u"1403/01/01 12:00:00"_s;
        QTest::newRow("one second") << 45371.0 + 1.0 / 86400 << u"1403/01/01 00:00:01"_s;
        QTest::newRow("just under a second rounds to it") << 45371.0 + 0.9996 / 86400 << u"1403/01/01 00:00:01"_s;
        // A ten-millionth of a day is 8.64 milliseconds, which rounds to zero seconds, and the
        // time is then left out.
        QTest::newRow("a few microseconds is no time") << 45371.0 + 0.0000001 << u"1403/01/01"_s;
        // 86399.7 seconds round to 86400, a full day, which has to carry into the date instead of
        // printing 24:00:00.
        QTest::newRow("end of day rounds to next day") << 45371.0 + 86399.7 / 86400 << u"1403/01/02"_s;
        // A serial below one still prints a date, that of day zero, 1899-12-30.
        QTest::newRow("time only") << 0.75 << u"1278/10/09 18:00:00"_s;
        QTest::newRow("beyond year 9999 is a number") << 3000000.0 << u"3000000"_s;
        // A year of fewer than four digits keeps its leading zeros.
        QTest::newRow("year 379") << -328637.0 << u"0379/01/01"_s;
    }
    void dates()
    {
        QFETCH(double, serial);
        QFETCH(QString, text);
        QCOMPARE(cellText(CellValue::fromDateTime(serial)), text);
    }

    void otherKinds()
    {
        QCOMPARE(cellText(CellValue::empty()), QString());
        QCOMPARE(cellText(CellValue::fromBoolean(true)), u"TRUE"_s);
        QCOMPARE(cellText(CellValue::fromBoolean(false)), u"FALSE"_s);
        QCOMPARE(cellText(CellValue::fromError(u"#DIV/0!"_s)), u"#DIV/0!"_s);
        // Text is untouched: spaces, zero-width non-joiner, Persian digits, separators.
        const QString text = u" مي\u200Cخواهد ۱۲۳ 1,234,567 "_s;
        QCOMPARE(cellText(CellValue::fromText(text)), text);
    }

    void addresses_data()
    {
        QTest::addColumn<QString>("a1");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column"); // -1: malformed
        // Rows count from 1 as in the address, columns from 0, so C is 2.
        QTest::newRow("C12") << u"C12"_s << 12 << 2;
        QTest::newRow("A1") << u"A1"_s << 1 << 0;
        QTest::newRow("Z9") << u"Z9"_s << 9 << 25;
        QTest::newRow("AA1") << u"AA1"_s << 1 << 26;
        QTest::newRow("AZ3") << u"AZ3"_s << 3 << 51;
        // Letters work as base 26 with A as 1, less one at the end: BA is 2 * 26 + 1 - 1 = 52,
        // right after AZ at 51.
        QTest::newRow("BA3") << u"BA3"_s << 3 << 52;
        QTest::newRow("ZZ1048576") << u"ZZ1048576"_s << 1048576 << 701;
        QTest::newRow("lower case") << u"c12"_s << 0 << -1;
        QTest::newRow("three letters") << u"AAA1"_s << 0 << -1;
        QTest::newRow("no row") << u"C"_s << 0 << -1;
        QTest::newRow("row alone") << u"12"_s << 0 << -1;
        QTest::newRow("row zero") << u"C0"_s << 0 << -1;
        QTest::newRow("leading zero") << u"C012"_s << 0 << -1;
        QTest::newRow("blank before") << u" C12"_s << 0 << -1;
        QTest::newRow("blank after") << u"C12 "_s << 0 << -1;
        QTest::newRow("sign") << u"C-1"_s << 0 << -1;
        QTest::newRow("absolute") << u"$C$12"_s << 0 << -1;
        QTest::newRow("past the last row") << u"A1048577"_s << 0 << -1;
        QTest::newRow("empty") << QString() << 0 << -1;
        // These are digits to Unicode too, so a test such as QChar::isDigit would let them in;
        // only ASCII digits count.
        QTest::newRow("persian digits") << u"C۱۲"_s << 0 << -1;
    }
    void addresses()
    {
        QFETCH(QString, a1);
        QFETCH(int, row);
        QFETCH(int, column);
        int r = 0, c = 0;
        const bool ok = parseA1(a1, r, c);
        QCOMPARE(ok, column >= 0);
        // After a refusal r and c are not compared, so nothing here fixes what parseA1 leaves in
        // them.
        if (ok) {
            QCOMPARE(r, row);
            QCOMPARE(c, column);
        }
    }

    void dateFormats_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("date");
        QTest::newRow("General") << u"General"_s << false;
        QTest::newRow("thousands") << u"#,##0"_s << false;
        QTest::newRow("rial text") << u"#,##0 \"ريال\""_s << false;
        QTest::newRow("quoted letters") << u"0 \"days\""_s << false;
        // The code is 0\d: the backslash makes d a literal letter, not a day.
        QTest::newRow("escaped letter") << u"0\\d"_s << false;
        QTest::newRow("colour and condition") << u"[Red][>=100]0.00"_s << false;
        QTest::newRow("scientific") << u"0.00E+00"_s << false;
        QTest::newRow("space width") << u"0_s"_s << false;
        // Skipping the brackets is not enough here, as mm:ss would still look like a time. An
        // elapsed count is a duration and stays a number, as does built-in format 46 below.
        QTest::newRow("elapsed hours") << u"[h]:mm:ss"_s << false;
        QTest::newRow("iso") << u"yyyy-mm-dd"_s << true;
        QTest::newRow("slashes") << u"yyyy/mm/dd"_s << true;
        QTest::newRow("upper case") << u"DD/MM/YYYY"_s << true;
        QTest::newRow("locale prefix") << u"[$-409]d-mmm-yy;@"_s << true;
        QTest::newRow("time") << u"h:mm AM/PM"_s << true;
        // Only the first section, the one before the semicolon, decides.
        QTest::newRow("date in second section only") << u"0;yyyy"_s << false;
    }
    void dateFormats()
    {
        QFETCH(QString, code);
        QFETCH(bool, date);
        // toStdString() gives UTF-8, so the rial row reaches the function as multi-byte characters
        // inside quotes.
        QCOMPARE(isDateFormatCode(code.toStdString()), date);
    }

    void builtinDateFormats()
    {
        for (int id : {14, 15, 16, 17, 18, 19, 20, 21, 22, 45, 47, 27, 36, 50, 58})
            QVERIFY2(isBuiltinDateFormat(id), qPrintable(QString::number(id)));
        for (int id : {0, 1, 2, 3, 4, 9, 10, 11, 12, 13, 37, 44, 46, 48, 49})
            QVERIFY2(!isBuiltinDateFormat(id), qPrintable(QString::number(id)));
    }

    void isoDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("serial"); // -1: malformed
        QTest::newRow("date") << u"2024-03-20"_s << 45371.0;
        QTest::newRow("date and time") << u"2024-03-20T12:00:00"_s << 45371.5;
        // The Z is accepted without any shift to local time: 18:00 stays 0.75 of the day.
        QTest::newRow("utc") << u"2024-03-20T18:00:00Z"_s << 45371.75;
        QTest::newRow("fraction") << u"2024-03-20T00:00:00.5"_s << 45371.0 + 0.5 / 86400;
        QTest::newRow("time only") << u"06:00:00"_s << 0.25;
        QTest::newRow("bad month") << u"2024-13-01"_s << -1.0;
        QTest::newRow("garbage") << u"yesterday"_s << -1.0;
        QTest::newRow("trailing") << u"2024-03-20x"_s << -1.0;
    }
    void isoDates()
    {
        QFETCH(QString, text);
        QFETCH(double, serial);
        double parsed = 0;
        const bool ok = parseIsoDateTime(text.toStdString(), parsed);
        QCOMPARE(ok, serial >= 0);
        // QCOMPARE on doubles allows a relative difference of about 1e-12, some 4 milliseconds at
        // serial 45371, so the half-second row is still told apart from midnight.
        if (ok)
            QCOMPARE(parsed, serial);
    }
};

QTEST_GUILESS_MAIN(TestCellText)
#include "tst_celltext.moc"
