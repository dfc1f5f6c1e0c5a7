/*
 * Checks what the schema upgrade and the startup sequence do to a payroll database, each test in a
 * TestFolder of its own. The upgrade tests connect, age the database with plain SQL, call
 * upgrade_schema, and look at the list of changes it returns or at the tables themselves. Where a
 * second call follows, it has to return an empty list: an upgraded database is left as it is. The
 * startup tests don't connect, or disconnect first, because run_startup_sequence opens the
 * database itself. Several tests compare the exact wording and order of the reported changes, so
 * altering either in the upgrade fails here.
 */
#include "base/apperror.h"
#include "data/bankstore.h"
#include "data/schemaupgrade.h"
#include "data/startup.h"
#include "data/tdm.h"
#include "scripteddialogs.h"
#include "testfolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// Every row of every table, as text, for comparing whole databases.
QString dump(TDM &dm)
{
    // The create statement goes out ahead of the rows, so a changed column type or default makes
    // two dumps differ even when the data is the same.
    QString out;
    QSqlQuery tables(dm.UniConnection1());
    TDM::run(tables, u"select name, sql from sqlite_master where type='table' order by name"_s);
    while (tables.next()) {
        out += tables.value(1).toString() + u'\n';
        QSqlQuery rows(dm.UniConnection1());
        TDM::run(rows, u"select * from \""_s + tables.value(0).toString() + u"\""_s);
        QStringList lines;
        while (rows.next()) {
            QStringList cells;
            // A null cell gets its own mark; otherwise an upgrade that turned null into empty text
            // would go unnoticed.
            for (int i = 0; i < rows.record().count(); ++i)
                cells << (rows.isNull(i) ? u"<null>"_s : rows.value(i).toString());
            lines << cells.join(u'|');
        }
        // The select has no order by, so the rows are sorted as text here: a table rebuilt with
        // the same rows in another order gives the same dump.
        lines.sort();
        out += lines.join(u'\n') + u'\n';
    }
    return out;
}

// Gives -1 when the query has no row, which keeps a missing row apart from a count of 0. A null
// cell also reads as 0.
int scalar(TDM &dm, const QString &sql)
{
    QSqlQuery q(dm.UniConnection1());
    TDM::run(q, sql);
    return q.next() ? q.value(0).toInt() : -1;
}

// The keys of params are the placeholder names without their colon: "sql" fills :sql.
void exec(TDM &dm, const QString &sql, const QVariantMap &params = {})
{
    QSqlQuery q(dm.UniConnection1());
    TDM::run(q, sql, params);
}

// Reads the lookup of the form '*' alone; a row for a named form is left out. Without such a row
// the result is a null string.
QString siteLookupSql(TDM &dm)
{
    QSqlQuery q(dm.UniConnection1());
    TDM::run(q, u"select popup_sql from popup where field_name = 'site_code' and form_name = '*'"_s);
    return q.next() ? q.value(0).toString() : QString();
}
} // namespace

class TestSchemaUpgrade : public QObject {
    Q_OBJECT

private slots:
    void shippedDatabaseIsCurrent()
    {
        TestFolder folder;
        folder.connect();
        const QString before = dump(folder.dm());
        // The empty list alone would not prove that nothing was written; the two dumps around the
        // call do.
        QVERIFY(upgrade_schema(folder.dm()).isEmpty());
        QCOMPARE(dump(folder.dm()), before);
    }

    void upgradesAnOldDatabaseOnceOnly()
    {
        TestFolder folder;
        folder.connect();
        TDM &dm = folder.dm();
        // Both pairs are deleted for all workshops, since a field still present for one of them
        // counts as present for the table (see partialPresenceCountsTheWholeTable).
        exec(dm, u"delete from dskwor where bime_field in ('DSW_INC','DSW_SPOUSE')"_s);
        exec(dm, u"delete from dskkar where bime_filed in ('DSK_INC','DSK_SPOUSE')"_s);
        exec(dm, u"insert into site(site_code, site_name) values (2, 'second'), (3, 'no mapping')"_s);
        exec(dm,
             u"insert into dskwor(site_code, line_no, bime_field) values (2, 1, 'DSW_ID'), (2, 70, 'DSW_SPOUCE')"_s);
        // An old parameter table: var_value declared varchar(100).
        exec(dm, u"drop table parameter"_s);
        exec(
            dm,
            u"create table parameter (var_name VARCHAR(40) NOT NULL, var_value varchar(100) NOT NULL, descr VARCHAR(100) NOT NULL)"_s);
        // These two rows have to come through the upgrade with their values. As run_num is already
        // there, it must stay at 41 and not be started afresh.
        exec(dm, u"insert into parameter values ('run_num', '41', 'd'), ('other', 'x', 'y')"_s);

        const QStringList changes = upgrade_schema(dm);
        QCOMPARE(changes.size(), 13); // four of them the settings of the settings dialog and the windows
        QCOMPARE(scalar(dm, u"select var_value from parameter where var_name = 'show_tip'"_s), 1);
        QCOMPARE(scalar(dm, u"select count(*) from parameter where var_name in ('update_url', 'update_public_key') "
                            u"and var_value = ''"_s),
                 2);
        // Two rows: one for workshop 1 of the shipped database and one for workshop 2, the
        // workshops that have a DSW_ID row.
        QCOMPARE(scalar(dm, u"select count(*) from dskwor where bime_field='DSW_INC'"_s), 2);
        QCOMPARE(
            scalar(
                dm,
                u"select count(*) from dskwor where bime_field='DSW_SPOUSE' and line_no=63 and enabled=1 and for_bime=1 and excel_col is null"_s),
            2);
        QCOMPARE(scalar(dm, u"select count(*) from dskwor where site_code=3"_s), 0); // no DSW_ID row, nothing added
        QCOMPARE(scalar(dm, u"select count(*) from dskwor where bime_field='DSW_SPOUCE'"_s), 0);
        QCOMPARE(scalar(dm, u"select count(*) from dskkar where bime_filed in ('DSK_INC','DSK_SPOUSE')"_s), 2);
        QCOMPARE(dm.get_parameter_value(u"run_num"_s), u"41"_s);
        QCOMPARE(dm.get_parameter_value(u"other"_s), u"x"_s);
        // The texts are compared exactly, so the blank at the end of remarks1 counts too.
        QSqlQuery q(dm.UniConnection1());
        TDM::run(q, u"select descr, remarks1 from dskwor where bime_field='DSW_INC' and site_code=2"_s);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), u"پایه سنوات"_s);
        QCOMPARE(q.value(1).toString(), u"V آدرس ستوني از اکسل مانند "_s);

        // The state after the first run is the reference for the second, which must neither report
        // nor write anything.
        const QString once = dump(dm);
        QVERIFY(upgrade_schema(dm).isEmpty());
        QCOMPARE(dump(dm), once);
    }

    // The workshop lookup of an installed database gets the Persian titles of
    // the shipped one, unless the office has changed it.
    void siteLookupTitles_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("retitled");
        // The upgrade knows an untouched lookup by its exact text, so this string has to stay
        // letter for letter what older databases hold.
        const QString firstShipped =
            u"select site_name as نام_کارگاه, site_code, bime_no as کد_بيمه from site order by site_code"_s;
        QTest::newRow("as first shipped") << firstShipped << true;
        QTest::newRow("edited by the office") << firstShipped + u" limit 100"_s << false;
        // The query means the same without the blanks after its commas, but the text differs, and
        // that is enough to treat it as edited.
        QTest::newRow("edited, spacing only") << QString(firstShipped).replace(u", "_s, u","_s) << false;
    }
    void siteLookupTitles()
    {
        QFETCH(QString, before);
        QFETCH(bool, retitled);
        TestFolder folder;
        folder.connect();
        TDM &dm = folder.dm();
        // Read before the update below overwrites it: this is the text a retitled lookup must end
        // up with.
        const QString shipped = siteLookupSql(dm);
        exec(dm, u"update popup set popup_sql = :sql where field_name = 'site_code'"_s, {{u"sql"_s, before}});
        // The same old text under another form shows that the upgrade goes by form_name as well as
        // by the text. The insert names no columns, so its ten values must match the table popup
        // column for column.
        exec(dm, u"insert into popup values ('site_code', 'other', :sql, 1, 0, 0, 1, '', '', 1)"_s,
             {{u"sql"_s, before}});

        const QStringList changes = upgrade_schema(dm);
        // Comparing the whole list also shows that nothing else in the shipped database was found
        // out of date.
        QCOMPARE(changes, retitled ? QStringList{u"popup: site_code lookup titled in Persian"_s} : QStringList{});
        QCOMPARE(siteLookupSql(dm), retitled ? shipped : before);
        QSqlQuery q(dm.UniConnection1());
        TDM::run(q, u"select popup_sql from popup where form_name = 'other'"_s);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), before); // another form's lookup is the office's own
        QVERIFY(upgrade_schema(dm).isEmpty());
    }

    void partialPresenceCountsTheWholeTable()
    {
        TestFolder folder;
        folder.connect();
        TDM &dm = folder.dm();
        exec(dm, u"insert into site(site_code, site_name) values (2, 'second')"_s);
        exec(dm, u"insert into dskwor(site_code, line_no, bime_field) values (2, 1, 'DSW_ID')"_s);
        // Workshop 1 still has its DSW_INC row, so the field is not missing from the table and
        // workshop 2 gets none, although it has the DSW_ID row that would qualify it in
        // upgradesAnOldDatabaseOnceOnly.
        upgrade_schema(dm);
        QCOMPARE(scalar(dm, u"select count(*) from dskwor where site_code=2 and bime_field='DSW_INC'"_s), 0);
    }

    void mappingOfDeletedWorkshopsRemoved()
    {
        // Deletes of earlier versions left a workshop's mapping behind; the next
        // workshop given that number would inherit it.
        TestFolder folder;
        folder.connect();
        TDM &dm = folder.dm();
        // The table site has no workshop 7, which is what makes these two rows leftovers.
        exec(dm, u"insert into dskwor(site_code, line_no, bime_field) values (7, 1, 'DSW_ID'), (7, 2, 'DSW_YY')"_s);
        // Counted after the insert, hence the 2 taken off. The mapping of the workshops that exist
        // must remain complete.
        const int kept = scalar(dm, u"select count(*) from dskwor"_s) - 2;
        QCOMPARE(upgrade_schema(dm), QStringList{u"dskwor: 2 rows of deleted workshops removed"_s});
        QCOMPARE(scalar(dm, u"select count(*) from dskwor"_s), kept);
        QVERIFY(upgrade_schema(dm).isEmpty());
    }

    // Bank codes typed with Persian digits before they were folded on saving:
    // folded once, so that file names and files carry ASCII digits.
    void bankCodesFolded()
    {
        TestFolder folder;
        folder.connect();
        TDM &dm = folder.dm();
        // Three cases in one row: Persian digits, Arabic-Indic digits with blanks around them,
        // which are dropped as well, and a code with a letter, which is neither changed nor
        // reported.
        exec(dm, u"update bank set branch = '۱۲۳', ac_no = ' ٤٥ ', fasl = '12-a' where bank_id = 1"_s);
        QCOMPARE(upgrade_schema(dm),
                 (QStringList{u"bank 1: branch folded to ASCII digits"_s, u"bank 1: ac_no folded to ASCII digits"_s}));
        QCOMPARE(BankStore(dm).find(1)->branch, u"123"_s);
        QCOMPARE(BankStore(dm).find(1)->ac_no, u"45"_s);
        QCOMPARE(BankStore(dm).find(1)->fasl, u"12-a"_s); // for the bank file to name
        QVERIFY(upgrade_schema(dm).isEmpty());
    }

    void lowerCaseCharTypeIsLeftAlone()
    {
        TestFolder folder;
        folder.connect();
        TDM &dm = folder.dm();
        exec(dm, u"drop table parameter"_s);
        // The type is char(1000) in lower case, and the new table is empty, so every setting is
        // missing and appears in the list below.
        exec(
            dm,
            u"create table parameter (var_name VARCHAR(40) NOT NULL, var_value char(1000) NOT NULL, descr VARCHAR(100) NOT NULL, extra int)"_s);
        // A rebuild would fail here: the old table has a fourth column. Only the
        // settings are added, the start counter with them.
        QCOMPARE(upgrade_schema(dm),
                 QStringList({u"parameter: update_url added"_s, u"parameter: update_public_key added"_s,
                              u"parameter: update_applied_version added"_s, u"parameter: show_tip added"_s,
                              u"parameter: last_site added"_s, u"parameter: run_num added"_s,
                              u"parameter: preview_place added"_s, u"parameter: designer_place added"_s}));
    }

    void newWorkshopGetsEndDetectionDefault()
    {
        TestFolder folder;
        folder.connect();
        TDM &dm = folder.dm();
        exec(dm, u"create table site2 as select * from site"_s);
        exec(dm, u"drop table site"_s);
        // This site table lacks the column excel_end_detect, so the upgrade has to add it.
        exec(dm, u"create table site (site_code integer primary key, site_name text, excel_file text)"_s);
        exec(dm, u"insert into site values (1, 'a', '')"_s);
        upgrade_schema(dm);
        QCOMPARE(scalar(dm, u"select excel_end_detect from site where site_code=1"_s), 1);
        // The insert leaves excel_end_detect out. Getting 1 shows that the value is a default of
        // the column and not just filled in once for the rows present at the upgrade.
        exec(dm, u"insert into site(site_code, site_name) values (9, 'new')"_s);
        QCOMPARE(scalar(dm, u"select excel_end_detect from site where site_code=9"_s), 1);
    }

    void startupSequence()
    {
        TestFolder folder;
        ScriptedDialogs dialogs;
        TDM &dm = folder.dm();
        // The temp folder holds a subfolder, a file with an extension and one without. Both files
        // must go, so clearing by a pattern that needs a dot would fail here.
        QDir(folder.path()).mkpath(u"temp/sub"_s);
        QFile f(folder.file(u"temp/old.bat"_s));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QFile g(folder.file(u"temp/nodot"_s));
        QVERIFY(g.open(QIODevice::WriteOnly));
        g.close();

        QCOMPARE(run_startup_sequence(dm), StartupResult::Ready);
        QVERIFY(!QFile::exists(folder.file(u"temp/old.bat"_s)));
        QVERIFY(!QFile::exists(folder.file(u"temp/nodot"_s)));
        // run_num counts the starts: 1 after this one and 2 after the second below.
        QCOMPARE(dm.get_parameter_value(u"run_num"_s), u"1"_s);
        QCOMPARE(dm.rep_path, folder.file(u"reports/"_s));
        QVERIFY(dialogs.shown.isEmpty());

        // A workshop whose workbook has gone gets the sample workbook; the others keep theirs.
        exec(
            dm,
            u"insert into site(site_code, site_name, excel_file) values (2, 'gone', '/no/such.xlsx'), (3, 'kept', '"_s +
                folder.file(u"payroll.db"_s) + u"')"_s);
        QCOMPARE(run_startup_sequence(dm), StartupResult::Ready);
        QCOMPARE(dm.get_parameter_value(u"run_num"_s), u"2"_s);
        QSqlQuery q(dm.UniConnection1());
        TDM::run(q, u"select site_code, excel_file from site order by site_code"_s);
        while (q.next()) {
            // Workshop 3 names the database file, which is no workbook but does exist, and
            // existing is all that counts here. Each other workshop ends up with the sample
            // workbook, its path written with the separators of the platform.
            const QString expected = q.value(0).toInt() == 3
                                         ? folder.file(u"payroll.db"_s)
                                         : QDir::toNativeSeparators(folder.file(u"1390/payroll.xlsx"_s));
            QCOMPARE(q.value(1).toString(), expected);
        }
    }

    void missingDatabase()
    {
        // The argument false gives a folder without the database file.
        TestFolder folder(false);
        ScriptedDialogs dialogs;
        QCOMPARE(run_startup_sequence(folder.dm()), StartupResult::MissingDatabase);
        QCOMPARE(dialogs.texts(),
                 QStringList{
                     u"در مسيري که نرم افزار نصب شده است ، فايل Payroll.db وجود ندارد ، نرم افزار قابل اجرا نيست"_s});
    }

    void commandLine()
    {
        TestFolder folder;
        folder.connect();
        exec(folder.dm(), u"delete from dskkar where bime_filed = 'DSK_SPOUSE'"_s);
        // Closed first, so that the separate process below works on the file alone.
        folder.dm().disconnectDatabase();
        // Runs the real program with the test's folder, hands its output back through out and
        // returns its exit code.
        auto run = [&](QString *out) {
            QProcess p;
            p.start(QStringLiteral(PAYROLL_PROGRAM_DIR) + u"/payroll-cli"_s,
                    {u"--program-folder"_s, folder.path(), u"db-upgrade"_s});
            p.waitForFinished(60000);
            *out = QString::fromUtf8(p.readAllStandardOutput());
            return p.exitCode();
        };
        QString out;
        QCOMPARE(run(&out), 0);
        QCOMPARE(out, u"dskkar: DSK_SPOUSE row added\n"_s);
        // Having nothing to do is a success too: the exit code stays 0 and only the text differs.
        QCOMPARE(run(&out), 0);
        QCOMPARE(out, u"up to date: nothing changed\n"_s);
    }

    void damagedDatabaseRaisesTheEngineError()
    {
        TestFolder folder;
        folder.connect();
        // The upgrade reads this table, so its absence makes the database engine fail during
        // startup. The DbError must reach the caller with the engine's text, which names the
        // table.
        exec(folder.dm(), u"drop table dskkar"_s);
        folder.dm().disconnectDatabase();
        ScriptedDialogs dialogs;
        try {
            run_startup_sequence(folder.dm());
            QFAIL("no error");
        } catch (const DbError &e) {
            QVERIFY2(e.message().contains(u"dskkar"_s), qPrintable(e.message()));
        }
    }
};

// No test needs a window, so the program runs on a core application and works without a display.
QTEST_GUILESS_MAIN(TestSchemaUpgrade)
#include "tst_schemaupgrade.moc"
