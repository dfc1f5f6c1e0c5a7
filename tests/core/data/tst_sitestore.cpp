// The workshop's code as the boxes and options give it, and the statements on
// the table site.

#include "data/sitecode.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestSiteStore : public QObject {
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("code"); // -1: no code
        QTest::newRow("plain") << u"12"_s << qint64(12);
        QTest::newRow("blanks") << u"  7 "_s << qint64(7);
        QTest::newRow("persian digits") << u"۱۲"_s << qint64(12);
        QTest::newRow("arabic-indic digits") << u"٣"_s << qint64(3);
        QTest::newRow("empty") << QString() << qint64(-1);
        QTest::newRow("letters") << u"12a"_s << qint64(-1);
        QTest::newRow("two codes") << u"1,2"_s << qint64(-1);
        QTest::newRow("fraction") << u"1.5"_s << qint64(-1);
        QTest::newRow("too large") << u"99999999999999999999"_s << qint64(-1);
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(qint64, code);
        const std::optional<SiteCode> parsed = SiteCode::parse(text);
        QCOMPARE(parsed.has_value(), code >= 0);
        if (parsed) {
            QCOMPARE(parsed->value(), code);
            QCOMPARE(parsed->toString(), QString::number(code));
        }
    }

    void parseList()
    {
        // each once, in order, whatever is not a code left out
        const QList<SiteCode> codes = SiteCode::parseList(u" ۳, 1,x,,3 ,2"_s);
        QCOMPARE(codes, (QList<SiteCode>{SiteCode(1), SiteCode(2), SiteCode(3)}));
        QVERIFY(SiteCode::parseList(u"a, ,"_s).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSiteStore)
#include "tst_sitestore.moc"
