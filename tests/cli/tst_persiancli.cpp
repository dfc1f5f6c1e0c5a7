// payroll-cli today, jalali, wintodos and dostowin, run as a user runs them.

#include "persian/stom.h"

#include <QDate>
#include <QProcess>
#include <QTest>

#include "clirun.h"

using namespace Qt::Literals::StringLiterals;

namespace {
using Run = CliRun;

// The streams without their final line ends, as a user reads them.
Run cli(const QStringList &args)
{
    // The status is left as it came. trimmed() cuts white space at both ends, so these tests
    // cannot see a leading blank.
    Run r = runCli(args);
    r.out = r.out.trimmed();
    r.err = r.err.trimmed();
    return r;
}
} // namespace

class TstPersianCli : public QObject {
    Q_OBJECT

private slots:
    void commands_data();
    void commands();
    void today();
    void badInput_data();
    void badInput();
};

void TstPersianCli::commands_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("out");
    // 1403 is a leap year, so 20 March 2025 is its 30th of Esfand and the next day is the first of
    // 1404.
    QTest::newRow("jalali") << QStringList{u"jalali"_s, u"2025-03-20"_s} << u"14031230"_s;
    QTest::newRow("jalali, leading zeros") << QStringList{u"jalali"_s, u"2025-03-21"_s} << u"14040101"_s;
    // The bytes run in display order: EGA (45 47 41) comes first and VGA keeps its letter order,
    // while the Persian words are reversed.
    QTest::newRow("wintodos") << QStringList{u"wintodos"_s, u"تبدیل VGA به EGA"_s}
                              << u"45 47 41 20 F9 93 20 56 47 41 20 F1 FE A2 93 97"_s;
    QTest::newRow("wintodos, several words")
        << QStringList{u"wintodos"_s, u"علی"_s, u"رضایی"_s} << u"FC FE 91 AE A4 20 FC F3 E4"_s;
    // Bytes may come one or several to an argument and in either case. They join to FC F7 90 A4 FE
    // 90, last letter first.
    QTest::newRow("dostowin") << QStringList{u"dostowin"_s, u"FC"_s, u"f7"_s, u"90 A4 FE"_s, u"90"_s} << u"ایرانی"_s;
}

void TstPersianCli::commands()
{
    QFETCH(QStringList, args);
    QFETCH(QString, out);
    const Run r = cli(args);
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, out);
}

void TstPersianCli::today()
{
    // Read before and after the tool runs, so a run across midnight still matches one of the two
    // dates.
    const QString before = TStoM::curdate();
    const Run r = cli({u"today"_s});
    QCOMPARE(r.status, 0);
    QVERIFY2(r.out == before || r.out == TStoM::curdate(), qPrintable(r.out));
}

void TstPersianCli::badInput_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no such day") << QStringList{u"jalali"_s, u"2025-02-30"_s};
    QTest::newRow("wrong date form") << QStringList{u"jalali"_s, u"1403/12/30"_s};
    QTest::newRow("no date") << QStringList{u"jalali"_s};
    QTest::newRow("no text") << QStringList{u"wintodos"_s};
    QTest::newRow("not hex") << QStringList{u"dostowin"_s, u"ZZ"_s};
    // Bytes take two digits each; A2F leaves one over.
    QTest::newRow("three digits") << QStringList{u"dostowin"_s, u"A2F"_s};
}

void TstPersianCli::badInput()
{
    QFETCH(QStringList, args);
    const Run r = cli(args);
    QCOMPARE(r.status, 1);
    QVERIFY(r.out.isEmpty());
    QVERIFY(!r.err.isEmpty());
}

QTEST_GUILESS_MAIN(TstPersianCli)
#include "tst_persiancli.moc"
