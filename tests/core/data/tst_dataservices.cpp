/*
 * Checks the helpers TDM offers the rest of the program: shaping and validating text, and reading
 * and writing single values in the database. The text helpers are static and run without a
 * database, mostly on rows that a _data function fills and the test of the same name fetches. The
 * tests that query make their own TestFolder and connect it first, so nothing they store or delete
 * reaches another test. Lookup failures come back in different ways, as a null value, an empty
 * optional with a message, or an AppError, and the tests keep these apart.
 */
#include "base/apperror.h"
#include "data/tdm.h"
#include "scripteddialogs.h"
#include "testfolder.h"

#include <QSqlQuery>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestDataServices : public QObject {
    Q_OBJECT

private slots:
    void addZero_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<int>("len");
        QTest::addColumn<QChar>("ch");
        QTest::addColumn<QChar>("where");
        QTest::addColumn<QString>("expected");
        // The letter b puts the filler in front and e puts it behind. The length is a minimum:
        // "12" to 5 gains three characters, while a longer text is returned uncut.
        QTest::newRow("zeros in front") << u"12"_s << 5 << QChar(u'0') << QChar(u'b') << u"00012"_s;
        QTest::newRow("blanks at the end") << u"12"_s << 5 << QChar(u' ') << QChar(u'e') << u"12   "_s;
        QTest::newRow("longer input whole") << u"123456"_s << 5 << QChar(u'0') << QChar(u'b') << u"123456"_s;
        QTest::newRow("list number") << u"1"_s << 2 << QChar(u'0') << QChar(u'b') << u"01"_s;
    }
    void addZero()
    {
        QFETCH(QString, in);
        QFETCH(int, len);
        QFETCH(QChar, ch);
        QFETCH(QChar, where);
        QFETCH(QString, expected);
        QCOMPARE(TDM::add_zero(in, len, ch, where), expected);
    }

    void quotedComma()
    {
        QCOMPARE(TDM::quoted_comma(u"1,2,3"_s, u","_s), u"'1','2','3'"_s);
        // A quote inside an item is doubled, as SQL requires, so it cannot end the literal early.
        QCOMPARE(TDM::quoted_comma(u"a'b,c"_s, u","_s), u"'a''b','c'"_s);
        // An empty list still gives one empty literal, not an empty text.
        QCOMPARE(TDM::quoted_comma(QString(), u","_s), u"''"_s);
    }

    void numberValidate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("decimal") << u"12.50"_s << true;
        QTest::newRow("two points") << u"1.2.3"_s << false;
        QTest::newRow("minus") << u"-5"_s << false;
        QTest::newRow("empty") << QString() << false;
        // One point is allowed and needs no digit beside it, so true does not promise that the
        // text converts to a number. Signs, thousands separators and blanks are all refused.
        QTest::newRow("point alone") << u"."_s << true;
        QTest::newRow("leading point") << u".5"_s << true;
        QTest::newRow("thousands") << u"1,500,000"_s << false;
        QTest::newRow("space") << u"15 00"_s << false;
    }
    void numberValidate()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(TDM::number_validate(text), valid);
    }

    void kcorrect_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("arabic-indic digits") << u"\u0661\u0662\u0663"_s << u"123"_s;
        // A Persian keyboard types the extended digits; left alone they spoil every number.
        QTest::newRow("persian digits") << u"\u06F1\u06F4\u06F0\u06F3"_s << u"1403"_s;
        QTest::newRow("blanks unchanged") << u"   "_s << u"   "_s;
        // The two letters go opposite ways: Arabic kaf becomes the Persian letter, while Persian
        // yeh becomes the Arabic one. Text compared with corrected text has to be corrected too.
        QTest::newRow("kaf and farsi yeh") << u"\u0643\u06CC"_s << u"\u06A9\u064A"_s;
        QTest::newRow("not trimmed") << u" علی "_s << u" عل\u064A "_s;
    }
    void kcorrect()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(TDM::kcorrect(in), out);
    }

    void alphabetOrder()
    {
        QCOMPARE(TDM::GetAlphabetOrder(u'c'), 3);
        QCOMPARE(TDM::GetAlphabetOrder(u'C'), 3);
        QCOMPARE(TDM::GetAlphabetOrder(u'A'), 1);
        QCOMPARE(TDM::GetAlphabetOrder(u'Z'), 26);
        // The result is the capital's code less 64, so C is 67 - 64 = 3. Other characters are not
        // refused: the digit 0 gives 48 - 64 = -16, and a caller must check for 1 to 26 itself.
        QCOMPARE(TDM::GetAlphabetOrder(u'0'), '0' - 64);
    }

    void dataSetHasField()
    {
        // Field names match whatever their case.
        QVERIFY(TDM::DataSet_Has_Field({u"DSW_FNAME"_s, u"DSW_ID"_s}, u"dsw_fname"_s));
        QVERIFY(!TDM::DataSet_Has_Field({u"DSW_FNAME"_s}, u"DSW_BIME20"_s));
    }

    void parameters()
    {
        TestFolder folder;
        folder.connect();
        TDM &dm = folder.dm();
        // A new database already has this row, with 0 in it.
        QCOMPARE(dm.get_parameter_value(u"run_num"_s), u"0"_s);
        dm.set_parameter_value(u"run_num"_s, u"7"_s);
        QCOMPARE(dm.get_parameter_value(u"run_num"_s), u"7"_s);
        // A missing name reads empty and writes nothing, silently.
        QCOMPARE(dm.get_parameter_value(u"no_such"_s), QString());
        dm.set_parameter_value(u"no_such"_s, u"x"_s);
        QCOMPARE(dm.get_parameter_value(u"no_such"_s), QString());
        // Values go in bound: quotes and SQL fragments are just text.
        dm.set_parameter_value(u"run_num"_s, u"1'; drop table site; --"_s);
        QCOMPARE(dm.get_parameter_value(u"run_num"_s), u"1'; drop table site; --"_s);
    }

    void getFieldValue()
    {
        TestFolder folder;
        folder.connect();
        ScriptedDialogs dialogs;
        TDM &dm = folder.dm();
        QSqlQuery q(dm.UniConnection1());
        // Clears the workshops the folder came with, so that the counts below are exact.
        TDM::run(q, u"delete from site"_s);
        TDM::run(q, u"insert into site(site_code, site_name) values (5, 'a'), (6, 'b')"_s);

        // With count, no matching row is a plain 0 and not null.
        QCOMPARE(dm.get_field_value(u"site"_s, u"site_code="_s, {99}, u"site_code"_s, u"count"_s)->toInt(), 0);
        const auto none = dm.get_field_value(u"site"_s, u"site_code="_s, {99}, u"site_name"_s);
        // No row gives an optional that holds a null value; more than one row, further down, gives
        // an optional that holds nothing. Callers have to tell the two apart before they use the
        // arrow.
        QVERIFY(none.has_value() && none->isNull());
        QCOMPARE(dm.get_field_value(u"site"_s, u"site_code="_s, {5}, u"site_name"_s)->toString(), u"a"_s);
        // Conditions are split at the semicolon and must all hold, each taking the value at its
        // own place: site_code 6 and site_name b.
        QCOMPARE(dm.get_field_value(u"site"_s, u"site_code=;site_name="_s, {6, u"b"_s}, u"site_code"_s)->toInt(), 6);
        // No condition means the whole table.
        QCOMPARE(dm.get_field_value(u"site"_s, QString(), {}, u"site_code"_s, u"count"_s)->toInt(), 2);

        // Two rows: the plain message and an unassigned result.
        QVERIFY(!dm.get_field_value(u"site"_s, QString(), {}, u"site_name"_s).has_value());
        QCOMPARE(dialogs.lastText(), u"تابع مقداري بيش از يك ركورد را بر مي گرداند"_s);
        QVERIFY(dialogs.shown.last().plain);

        // Names are identifiers of the schema, never outside text.
        QVERIFY_THROWS_EXCEPTION(AppError, dm.get_field_value(u"site; drop table site"_s, u"site_code="_s, {5}, u"site_name"_s));
        QVERIFY_THROWS_EXCEPTION(AppError, dm.get_field_value(u"site"_s, u"site_code=1 or 1="_s, {5}, u"site_name"_s));
        QVERIFY_THROWS_EXCEPTION(AppError, dm.get_field_value(u"site"_s, u"site_code="_s, {5}, u"nope"_s));
        // The function name is checked as well as the table and the columns.
        QVERIFY_THROWS_EXCEPTION(AppError, dm.get_field_value(u"site"_s, u"site_code="_s, {5}, u"site_name"_s, u"sleep"_s));
    }

    void keyboardSwitch()
    {
        TDM dm;
        QVERIFY(!dm.lang1.FarsiLang());
        dm.lang1.setFarsiLang(true);
        // Set twice on purpose: the second call must leave it on, as a toggle would not.
        dm.lang1.setFarsiLang(true);
        QVERIFY(dm.lang1.FarsiLang());
    }
};

QTEST_GUILESS_MAIN(TestDataServices)
#include "tst_dataservices.moc"
