// The lists of the column mapping and their rules, in memory: pairing, moving
// pairs back to their places, and the suggestion.

#include "data/tdm.h"
#include "mapping/columnmapping.h"
#include "scripteddialogs.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The character has no visible glyph, so it is built from its code and joined in with +, where a
// reader can see it.
const QString zwnj = QString(QChar(0x200C));

// Builds a mapping with both lists filled and no pair made. Fields keep the order given, with an
// empty column text that a test may preset before prePair().
ColumnMapping lists(const QStringList &captions, const QList<std::pair<QString, QString>> &fields)
{
    ColumnMapping m;
    // The letter is counted up from A, so index 2 becomes column C with position 3. This holds for
    // at most 26 captions; index 26 would give a sign instead of a letter.
    for (int i = 0; i < captions.size(); ++i)
        m.excel_cols.append({u"%1"_s.arg(QChar(u'A' + i)), captions.at(i), i + 1, QString()});
    for (int i = 0; i < fields.size(); ++i)
        m.dskwor_fields.append({fields.at(i).first, fields.at(i).second, i + 1, true, QString()});
    return m;
}

// Flattens the pairs to FIELD=COLUMN in the order of m.map, so one comparison checks both who is
// paired and in which order.
QStringList pairs(const ColumnMapping &m)
{
    QStringList out;
    for (const MapPair &p : m.map)
        out << p.dskwor_field + u'=' + p.col_name;
    return out;
}

} // namespace

// Checks the pairing rules on plain lists. Each test builds its own mapping with lists(), changes
// it through suggest(), prePair(), add(), remove(), clearAll() or pairByName(), and then looks at
// the pairs and at what is left in the two lists, since a paired entry leaves its list.
class TestColumnMapping : public QObject {
    Q_OBJECT

private slots:
    void suggestionKey_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("same");
        QTest::newRow("Persian and Arabic yeh") << u"بیمه"_s << u"بيمه"_s << true;
        QTest::newRow("Arabic kaf and keheh") << u"\u0643د ملي"_s << u"کد ملي"_s << true;
        QTest::newRow("zero-width non-joiner for a space")
            << (u"نام"_s + zwnj + u"خانوادگي"_s) << u"نام خانوادگي"_s << true;
        QTest::newRow("Arabic yeh with a non-joiner") << (u"پايه"_s + zwnj + u"سنوات"_s) << u"پایه سنوات"_s << true;
        QTest::newRow("doubled and trailing spaces") << u" شماره  شناسنامه "_s << u"شماره شناسنامه"_s << true;
        QTest::newRow("Persian digits") << u"ماده ۸۶"_s << u"ماده 86"_s << true;
        QTest::newRow("Latin letter case") << u"Net Pay"_s << u"net pay"_s << true;
        // The last two rows guard against folding too much: a text that merely starts with the
        // other, or differs in a real letter, must keep its own key.
        QTest::newRow("another word") << u"نام پدر"_s << u"نام"_s << false;
        QTest::newRow("heh is not teh marbuta") << u"حقوق ماهانه"_s << u"حقوق ماهانة"_s << false;
    }
    void suggestionKey()
    {
        QFETCH(QString, caption);
        QFETCH(QString, description);
        QFETCH(bool, same);
        // Only the equality of the two keys is compared, so the form of a key may change as long
        // as the same texts still meet.
        QCOMPARE(ColumnMapping::suggestionKey(caption) == ColumnMapping::suggestionKey(description), same);
    }

    void suggestionPairsOnlyWhatIsUnambiguous()
    {
        // "نام" twice among the captions, "حقوق" twice among the fields, "کد ملي"
        // once on each side, and a caption that is only spaces.
        ColumnMapping m = lists({u"نام"_s, u"کد ملی"_s, u"نام "_s, u"حقوق"_s, u"   "_s, u"شغل"_s},
                                {{u"DSW_FNAME"_s, u"نام"_s},
                                 {u"PER_NATCOD"_s, u"کد"_s + zwnj + u"ملي"_s},
                                 {u"SALARY"_s, u"حقوق"_s},
                                 {u"DSW_MAH"_s, u"حقوق"_s},
                                 {u"BLANK"_s, u" "_s},
                                 {u"DSW_OCP"_s, u"شغل"_s}});
        // Captions A and C share a key once the trailing space is folded, so neither is paired.
        // The blank caption and the blank field stay too, although each is the only one on its
        // side. That leaves B and F, and four of six entries in each list.
        QCOMPARE(m.suggest(), 2);
        QCOMPARE(pairs(m), (QStringList{u"PER_NATCOD=B"_s, u"DSW_OCP=F"_s}));
        QCOMPARE(m.excel_cols.size(), 4);
        QCOMPARE(m.dskwor_fields.size(), 4);
        // Nothing is left that one text names once on each side.
        QCOMPARE(m.suggest(), 0);
    }

    void suggestionNeverGivesAColumnTwice()
    {
        // A pair made by hand takes its column out of the suggestion.
        ColumnMapping m =
            lists({u"نام"_s, u"نام خانوادگي"_s}, {{u"EMP_NAME"_s, u"نام کارمند"_s}, {u"DSW_FNAME"_s, u"نام"_s}});
        // The two descriptions differ, which add() accepts. With column A gone, DSW_FNAME has no
        // caption of the same text left.
        QVERIFY(m.add(0, 0));
        QCOMPARE(m.suggest(), 0);
        QCOMPARE(pairs(m), QStringList{u"EMP_NAME=A"_s});
    }

    void prePairIsExactAndPairsGoBackInPlace()
    {
        ColumnMapping m =
            lists({u"رديف"_s, u"نام"_s, u"نام خانوادگي"_s, u"شغل"_s}, {{u"DSW_FNAME"_s, u"نام"_s},
                                                                       {u"DSW_LNAME"_s, u"نام خانوادگي"_s},
                                                                       {u"DSW_OCP"_s, u"شغل"_s},
                                                                       {u"DSW_DD"_s, u"کارکرد"_s}});
        m.dskwor_fields[0].excel_col = u"B"_s;
        m.dskwor_fields[1].excel_col = u"c"_s; // lower case: no column
        // The column exists and is still free; the disabled row alone keeps this pair from being
        // made.
        m.dskwor_fields[2].excel_col = u"D"_s;
        m.dskwor_fields[2].enabled = false;
        m.dskwor_fields[3].excel_col = u"Z"_s; // past the captions
        // Pairs go by the preset letter and not by the text: DSW_LNAME matches the caption of C
        // word for word and still stays unpaired.
        m.prePair();
        QCOMPARE(pairs(m), QStringList{u"DSW_FNAME=B"_s});

        // Indexes count in the lists as they are now. B and DSW_FNAME have left, so the columns
        // are A, C, D and index 2 is D.
        QVERIFY(m.add(2, 2)); // "شغل" with "کارکرد"
        QVERIFY(m.add(0, 0));
        QCOMPARE(pairs(m), (QStringList{u"DSW_FNAME=B"_s, u"DSW_DD=D"_s, u"DSW_LNAME=A"_s}));
        // The index is a place in m.map, here DSW_FNAME=B. Only column C and field DSW_OCP were
        // left, and both returned entries must stand before them, not at the end.
        m.remove(0);
        QCOMPARE(m.excel_cols.at(0).col_name, u"B"_s);
        QCOMPARE(m.dskwor_fields.at(0).dskwor_field, u"DSW_FNAME"_s);
        QCOMPARE(m.dskwor_fields.at(0).excel_col, u"B"_s); // the row as it was read
        // D was paired before A, yet the lists must come back in their first order, not in the
        // order of pairing.
        m.clearAll();
        QVERIFY(m.map.isEmpty());
        QStringList columns, fields;
        for (const ExcelColumn &c : m.excel_cols)
            columns << c.col_name;
        for (const WorField &f : m.dskwor_fields)
            fields << f.dskwor_field;
        QCOMPARE(columns, (QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s}));
        QCOMPARE(fields, (QStringList{u"DSW_FNAME"_s, u"DSW_LNAME"_s, u"DSW_OCP"_s, u"DSW_DD"_s}));
    }

    void addWithAnEmptyListSaysSo()
    {
        // Must exist before add() is called, as it collects the message that add() shows.
        ScriptedDialogs dialogs;
        ColumnMapping m = lists({u"نام"_s}, {});
        QVERIFY(!m.add(0, 0));
        QCOMPARE(dialogs.texts(), QStringList{u"ليست خالي شده است"_s});
        QVERIFY(m.map.isEmpty());
        QCOMPARE(m.excel_cols.size(), 1);
    }

    void pairsTypedByHand()
    {
        // There are no captions at all: typed column letters are accepted without a list of
        // columns to check them against.
        ColumnMapping m = lists({}, {{u"DSW_FNAME"_s, u"نام"_s}, {u"DSW_LNAME"_s, u"نام خانوادگي"_s}});
        // Every problem at once, and no pair made.
        const QStringList problems = m.pairByName(
            {{u"DSW_FNAME"_s, u"C1"_s}, {u"NOPE"_s, u"D"_s}, {u"DSW_LNAME"_s, u"D"_s}, {u"DSW_LNAME"_s, u"AAA"_s}});
        // Four rows give five problems. They hold C1 with a digit, the unlisted NOPE, D twice,
        // DSW_LNAME twice and the three-letter AAA.
        QCOMPARE(problems.size(), 5);
        QVERIFY(m.map.isEmpty());
        // The same mapping is used again, which works because the refused call left both fields in
        // place. Lower case is raised here, unlike in prePair().
        QVERIFY(m.pairByName({{u"DSW_FNAME"_s, u"ab"_s}, {u"DSW_LNAME"_s, u"zz"_s}}).isEmpty());
        QCOMPARE(pairs(m), (QStringList{u"DSW_FNAME=AB"_s, u"DSW_LNAME=ZZ"_s}));
        QVERIFY(m.dskwor_fields.isEmpty());
    }
};

// Runs with a core application and no GUI. The moc file is included below because the Q_OBJECT
// class is defined in this source file.
QTEST_GUILESS_MAIN(TestColumnMapping)
#include "tst_columnmapping.moc"
