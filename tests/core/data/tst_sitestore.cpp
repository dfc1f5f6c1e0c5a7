// The workshop's code as the boxes and options give it, and the statements on
// the table site.

#include "base/apperror.h"
#include "data/sitecode.h"
#include "data/sitestore.h"
#include "testfolder.h"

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

    // The editor's one save path: a new workshop numbered, defaulted and given
    // workshop 1's mapping in one transaction; an edit replaces its own row.
    void save()
    {
        TestFolder folder;
        folder.connect();
        TDM &dm = folder.dm();
        SiteStore store(dm);
        auto mappingRows = [&dm](qint64 code) {
            return dm.get_field_value(u"dskwor"_s, u"site_code="_s, {code}, u"site_code"_s, u"count"_s)->toInt();
        };
        const qint64 next = store.nextCode();

        SiteRow row;
        row.site_name = u"نو"_s;
        store.save(row, true);
        QCOMPARE(row.site_code, next);
        QCOMPARE(row.sheet_index, QVariant(1));
        QVERIFY(mappingRows(next) > 0);
        QCOMPARE(mappingRows(next), mappingRows(1));

        row.site_name = u"نو دوم"_s;
        store.save(row, false);
        QCOMPARE(store.find(next)->site_name, u"نو دوم"_s);
        QCOMPARE(store.count(), int(store.codes().size()));

        // A mapping copy that fails leaves no workshop behind, and the row as it was.
        TDM::run(dm.common1(),
                 u"create trigger refuse before insert on dskwor begin select raise(abort, 'full'); end"_s);
        SiteRow failed;
        failed.site_name = u"ناتمام"_s;
        const int before = store.count();
        QVERIFY_THROWS_EXCEPTION(AppError, store.save(failed, true));
        QCOMPARE(failed.site_code, qint64(0));
        QCOMPARE(store.count(), before);
        QVERIFY(!store.find(next + 1).has_value());
    }
};

QTEST_GUILESS_MAIN(TestSiteStore)
#include "tst_sitestore.moc"
