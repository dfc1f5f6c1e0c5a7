// The workshop's code as the boxes and options give it, and the statements on
// the table site.

#include "base/apperror.h"
#include "data/rowsnapshot.h"
#include "data/sitecode.h"
#include "data/sitestore.h"
#include "testfolder.h"

#include <QSqlQuery>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The parse tests need no database. The others work on a new TestFolder database through
// SiteStore, and read the table site directly where the stored columns themselves matter.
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
        // A list is refused as a whole and not cut to its first code; lists are the business of
        // parseList.
        QTest::newRow("two codes") << u"1,2"_s << qint64(-1);
        QTest::newRow("fraction") << u"1.5"_s << qint64(-1);
        // Twenty digits do not fit into 64 bits. The text has to be refused, not wrapped round to
        // some other workshop's number.
        QTest::newRow("too large") << u"99999999999999999999"_s << qint64(-1);
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(qint64, code);
        const std::optional<SiteCode> parsed = SiteCode::parse(text);
        // The -1 of the data rows becomes "no value" here, so the comparison covers accepted and
        // refused texts alike.
        QCOMPARE(parsed.has_value(), code >= 0);
        if (parsed) {
            QCOMPARE(parsed->value(), code);
            // The text form has ASCII digits whatever was typed: "۱۲" comes back as "12".
            QCOMPARE(parsed->toString(), QString::number(code));
        }
    }

    void parseList()
    {
        // each once, in order, whatever is not a code left out
        const QList<SiteCode> codes = SiteCode::parseList(u" ۳, 1,x,,3 ,2"_s);
        // The pieces are 3, 1, x, nothing, 3 and 2. The x and the empty piece drop out, the
        // Persian and the ASCII 3 become one code, and the rest is in ascending order, not in the
        // order typed.
        QCOMPARE(codes, (QList<SiteCode>{SiteCode(1), SiteCode(2), SiteCode(3)}));
        // With no usable piece the result is an empty list and not an error.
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
        // Counts the mapping rows of one workshop, to compare a new workshop's mapping with that
        // of workshop 1.
        auto mappingRows = [&dm](qint64 code) {
            return dm.get_field_value(u"dskwor"_s, u"site_code="_s, {code}, u"site_code"_s, u"count"_s)->toInt();
        };
        // Asked before saving, so that the number the new row receives can be checked against it.
        const qint64 next = store.nextCode();

        SiteRow row;
        row.site_name = u"نو"_s;
        store.save(row, true);
        // save writes the number and the defaults back into the caller's row. The edit below
        // relies on that: it finds its row by this code.
        QCOMPARE(row.site_code, next);
        QCOMPARE(row.sheet_index, QVariant(1));
        // Without this check the next comparison would also pass if both workshops had no mapping
        // at all.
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
        // The trigger aborts the first mapping insert. The workshop's own row must be rolled back
        // with it, and site_code must return to 0 so that the caller's row still counts as not
        // saved.
        QVERIFY_THROWS_EXCEPTION(AppError, store.save(failed, true));
        QCOMPARE(failed.site_code, qint64(0));
        QCOMPARE(store.count(), before);
        // The number next is taken by the workshop saved above, so next + 1 is the one the failed
        // workshop would have had.
        QVERIFY(!store.find(next + 1).has_value());
    }

    // The editor's save against the row it loaded, with another tab's write
    // (through set(), as the task forms save their settings) in between.
    void saveChanges_data()
    {
        QTest::addColumn<QVariantMap>("elsewhere"); // what another tab stored after the editor loaded the row
        QTest::addColumn<QVariantMap>("typed");     // what the user changed in the editor
        QTest::addColumn<QStringList>("stale");     // the columns refused; empty: saved
        QTest::addColumn<QVariantMap>("stored");    // the columns afterwards
        QTest::newRow("plain save") << QVariantMap{} << QVariantMap{{u"farm"_s, u"نو"_s}} << QStringList{}
                                    << QVariantMap{{u"farm"_s, u"نو"_s}, {u"addr"_s, u"قديم"_s}};
        QTest::newRow("untouched columns changed elsewhere survive")
            << QVariantMap{{u"addr"_s, u"ديگر"_s}, {u"start_no"_s, 9}, {u"ym"_s, u"140301"_s}}
            << QVariantMap{{u"farm"_s, u"نو"_s}} << QStringList{}
            << QVariantMap{{u"farm"_s, u"نو"_s}, {u"addr"_s, u"ديگر"_s}, {u"start_no"_s, 9}, {u"ym"_s, u"140301"_s}};
        QTest::newRow("a changed column changed elsewhere refuses all")
            << QVariantMap{{u"farm"_s, u"ديگر"_s}, {u"shobe_name"_s, u"ديگر"_s}}
            << QVariantMap{{u"farm"_s, u"نو"_s}, {u"addr"_s, u"نو"_s}, {u"shobe_name"_s, u"نو"_s}}
            << QStringList{u"farm"_s, u"shobe_name"_s}
            << QVariantMap{{u"farm"_s, u"ديگر"_s}, {u"addr"_s, u"قديم"_s}, {u"shobe_name"_s, u"ديگر"_s}};
        QTest::newRow("the same value stored elsewhere is no conflict")
            << QVariantMap{{u"farm"_s, u"نو"_s}} << QVariantMap{{u"farm"_s, u"نو"_s}} << QStringList{}
            << QVariantMap{{u"farm"_s, u"نو"_s}};
        // An empty box stores null: an empty text stored elsewhere is the same value.
        QTest::newRow("empty and null are one value")
            << QVariantMap{{u"bime_shobe"_s, u""_s}} << QVariantMap{{u"bime_shobe"_s, u"12"_s}} << QStringList{}
            << QVariantMap{{u"bime_shobe"_s, u"12"_s}};
    }
    void saveChanges()
    {
        QFETCH(QVariantMap, elsewhere);
        QFETCH(QVariantMap, typed);
        QFETCH(QStringList, stale);
        QFETCH(QVariantMap, stored);
        TestFolder folder;
        folder.connect();
        SiteStore store(folder.dm());
        SiteRow row;
        row.site_name = u"کارگاه"_s;
        row.farm = u"قديم"_s;
        row.addr = u"قديم"_s;
        row.shobe_name = u"قديم"_s;
        const qint64 code = store.add(row);
        // This copy plays the row as the editor read it. saveChanges compares against it to tell
        // what the user changed and what was changed elsewhere.
        const SiteRow loaded = *store.find(code);

        // Stands for the other tab: it writes to the table after the load, so loaded is out of
        // date for these columns.
        store.set(code, elsewhere);
        SiteRow edited = loaded;
        // The two arrays go together by position. A column used in typed must be in both, or the
        // loop below passes over it and the edit is not made.
        QString SiteRow::*const texts[] = {&SiteRow::farm, &SiteRow::addr, &SiteRow::shobe_name, &SiteRow::bime_shobe};
        const char *names[] = {"farm", "addr", "shobe_name", "bime_shobe"};
        for (int i = 0; i < 4; ++i) {
            if (typed.contains(QLatin1StringView(names[i])))
                edited.*texts[i] = typed.value(QLatin1StringView(names[i])).toString();
        }
        try {
            store.saveChanges(loaded, edited);
            // Reached when the save went through, which is right just for the rows that expect no
            // refused column.
            QVERIFY2(stale.isEmpty(), "saved over a column changed elsewhere");
        } catch (const EditConflict &e) {
            QCOMPARE(e.columns(), stale);
            QVERIFY(!e.deleted());
            // The message gives the columns by their Persian titles, here those of farm and
            // shobe_name. The text fits the one data row that expects a conflict; another such row
            // with other columns would need its own.
            QVERIFY2(e.message().contains(u"کارفرما ، نام شعبه"_s), qPrintable(e.message()));
        }
        QSqlQuery q(folder.dm().UniConnection1());
        // After a refusal this shows that no column was written: addr keeps its old value although
        // nobody else had touched it.
        for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
            TDM::run(q, u"select "_s + it.key() + u" from site where site_code = :c"_s, {{u"c"_s, code}});
            QVERIFY(q.next());
            QVERIFY2(RowSnapshot::sameValue(q.value(0), it.value()),
                     qPrintable(it.key() + u" = "_s + q.value(0).toString()));
        }
    }

    void saveChangesToADeletedWorkshop()
    {
        TestFolder folder;
        folder.connect();
        SiteStore store(folder.dm());
        SiteRow row;
        row.site_name = u"رفته"_s;
        const qint64 code = store.add(row);
        const SiteRow loaded = *store.find(code);
        // The workshop goes between the load and the save, as if removed in another tab.
        store.remove(code);
        SiteRow edited = loaded;
        edited.farm = u"نو"_s;
        try {
            store.saveChanges(loaded, edited);
            QFAIL("saved a deleted workshop");
        } catch (const EditConflict &e) {
            // deleted() tells this case from a conflict over columns, which saveChanges() above
            // expects to answer false.
            QVERIFY(e.deleted());
            QVERIFY2(e.message().startsWith(u"کارگاه %1 ذخيره نشد"_s.arg(code)), qPrintable(e.message()));
        }
        // The refused save must not bring the workshop back as a new row.
        QVERIFY(!store.find(code));
    }
};

QTEST_GUILESS_MAIN(TestSiteStore)
#include "tst_sitestore.moc"
