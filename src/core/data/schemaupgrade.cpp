#include "data/schemaupgrade.h"

#include "data/mappingstore.h"
#include "data/tdm.h"

using namespace Qt::Literals::StringLiterals;

namespace {

int count(TDM &dm, const QString &sql)
{
    QSqlQuery &q = dm.common1();
    TDM::run(q, sql);
    const int c = q.next() ? q.value(u"c"_s).toInt() : 0;
    q.finish();
    return c;
}

void execute(TDM &dm, const QString &sql)
{
    TDM::run(dm.common1(), sql);
}

// The insert that gives every workshop with a DSW_ID row one new mapping row.
QString insertMappingRow(int lineNo, const QString &field, const QString &descr, const QString &remarks)
{
    return u"INSERT INTO [dskwor]([site_code],[line_no],[bime_field],[descr],[excel_col],[remarks1],[for_bime],"
           u"[enabled],[dos_convert],[for_bank],[for_tax],[for_paylist])\n"
           u"SELECT site_code,%1,'%2','%3',null,'%4',1,1,0,0,0,0 from dskwor\n"
           u"where bime_field='DSW_ID'"_s.arg(lineNo)
               .arg(field, descr, remarks);
}

QString insertHeaderRow(int lineNo, const QString &field)
{
    return u"INSERT INTO [dskkar]([line_no],[bime_filed],[descr],[excel_col],[remarks1],[enabled])\n"
           u"VALUES(%1,'%2','%3',null,'%4',1)"_s.arg(lineNo)
               .arg(field, field == u"DSK_INC"_s ? u"پایه سنوات"_s : u"حق تاهل"_s,
                    u"نرم افزار بصورت اتوماتیک پرخواهد کرد"_s);
}

// The workshop lookup as first shipped: its column titles were field names
// joined by underscores.
const QString oldSiteLookup = u"select site_name as نام_کارگاه, site_code, bime_no as کد_بيمه from site "
                              u"order by site_code"_s;
const QString siteLookup = u"select site_name as \"نام کارگاه\", site_code as \"کد کارگاه\", "
                           u"bime_no as \"کد بيمه\" from site order by site_code"_s;

// Gives the workshop lookup its Persian titles, only where it still reads
// exactly as shipped: an office's own edit of it stays.
void retitleSiteLookup(TDM &dm, QStringList &changes)
{
    QSqlQuery &q = dm.common1();
    const QVariantMap params{{u"old"_s, oldSiteLookup}, {u"new"_s, siteLookup}};
    TDM::run(q,
             u"UPDATE popup SET popup_sql = :new\n"
             u"WHERE field_name = 'site_code' and form_name = '*' and popup_sql = :old"_s,
             params);
    const bool changed = q.numRowsAffected() > 0;
    q.finish();
    if (changed)
        changes << u"popup: site_code lookup titled in Persian"_s;
}

// Settings of up to 1000 characters: the parameter table is rebuilt where its
// value column was declared shorter.
void widenParameterValue(TDM &dm, QStringList &changes)
{
    QSqlQuery &q = dm.common1();
    TDM::run(q, u"SELECT type FROM pragma_table_info('parameter')\nWHERE name = 'var_value'"_s);
    const QString type = q.next() ? q.value(0).toString() : QString();
    q.finish();
    if (type.compare(u"CHAR(1000)"_s, Qt::CaseInsensitive) == 0)
        return;
    execute(dm, u"create table parameter1 (var_name VARCHAR(40) NOT NULL, var_value CHAR(1000) NOT NULL, "
                u"descr VARCHAR(100) NOT NULL)"_s);
    execute(dm, u"insert into parameter1\nselect * from parameter"_s);
    execute(dm, u"drop table parameter"_s);
    execute(dm, u"ALTER TABLE parameter1 RENAME TO parameter"_s);
    changes << u"parameter: var_value widened to CHAR(1000)"_s;
}

// The settings of the internet update, shipped empty.
void addUpdateSettings(TDM &dm, QStringList &changes)
{
    const QList<QPair<QString, QString>> rows = {
        {u"update_url"_s, u"نشاني سايت بروز رساني اينترنتي"_s},
        {u"update_public_key"_s, u"کليد عمومي امضاي بروز رساني (خالي: کليد نرم افزار)"_s},
        {u"update_applied_version"_s, u"بالاترين نسخه بروز رساني که تاکنون نصب شده است"_s},
    };
    for (const auto &[name, descr] : rows) {
        QSqlQuery &q = dm.common1();
        TDM::run(q,
                 u"INSERT INTO parameter (var_name, var_value, descr)\n"
                 u"SELECT :name, '', :descr WHERE NOT EXISTS (SELECT 1 FROM parameter WHERE var_name = :name2)"_s,
                 {{u"name"_s, name}, {u"name2"_s, name}, {u"descr"_s, descr}});
        const bool added = q.numRowsAffected() > 0;
        q.finish();
        if (added)
            changes << u"parameter: "_s + name + u" added"_s;
    }
}

// The record of every file the program writes: one row per file with its hash
// and totals, and the employee rows of the insurance lists and bank files, so
// that a later month is compared without the old workbook. No key ties it to
// site: the record of a deleted workshop stays the office's record.
void addOutputHistory(TDM &dm, QStringList &changes)
{
    if (count(dm, u"SELECT count(*) c FROM sqlite_master WHERE type = 'table' AND name = 'output_history'"_s) > 0)
        return;
    execute(dm, u"CREATE TABLE output_history (id INTEGER PRIMARY KEY AUTOINCREMENT, written_at TEXT NOT NULL, "
                u"site_code INTEGER NOT NULL, sites TEXT NOT NULL DEFAULT '', ym TEXT NOT NULL, kind TEXT NOT NULL, "
                u"bank_id INTEGER, bank_name TEXT, path TEXT NOT NULL, size INTEGER NOT NULL, sha256 TEXT NOT NULL, "
                u"employees INTEGER NOT NULL DEFAULT 0, insurable INTEGER, employee_share INTEGER, "
                u"employer_share INTEGER, unemployment INTEGER, total INTEGER, notes INTEGER NOT NULL DEFAULT 0, "
                u"state TEXT)"_s);
    execute(dm, u"CREATE INDEX output_history_site_ym ON output_history(site_code, ym, kind)"_s);
    // One compressed block of tab-separated lines per file: ten thousand rows
    // go in and come back in milliseconds.
    execute(dm, u"CREATE TABLE output_history_rows (history_id INTEGER PRIMARY KEY "
                u"REFERENCES output_history(id) ON DELETE CASCADE, rows BLOB NOT NULL)"_s);
    changes << u"output_history: record of written files added"_s;
}

} // namespace

QStringList upgrade_schema(TDM &dm)
{
    QStringList changes;

    if (count(dm, u"SELECT count(*) c from dskwor\nWHERE bime_field='DSW_INC'"_s) == 0) {
        execute(dm, insertMappingRow(62, u"DSW_INC"_s, u"پایه سنوات"_s, u"V آدرس ستوني از اکسل مانند "_s));
        changes << u"dskwor: DSW_INC rows added"_s;
    }

    if (count(dm, u"SELECT count(*) c from dskwor\nWHERE bime_field='DSW_SPOUCE'"_s) > 0)
        changes << u"dskwor: DSW_SPOUCE rows deleted"_s;
    execute(dm, u"Delete from dskwor\nWHERE bime_field='DSW_SPOUCE'"_s);

    if (count(dm, u"SELECT count(*) c from dskwor\nWHERE bime_field='DSW_SPOUSE'"_s) == 0) {
        execute(dm, insertMappingRow(63, u"DSW_SPOUSE"_s, u"حق تاهل"_s, u"W آدرس ستوني از اکسل مانند "_s));
        changes << u"dskwor: DSW_SPOUSE rows added"_s;
    }

    if (count(dm, u"SELECT count(*) c from dskkar\nWHERE bime_filed='DSK_INC'"_s) == 0) {
        execute(dm, insertHeaderRow(24, u"DSK_INC"_s));
        changes << u"dskkar: DSK_INC row added"_s;
    }

    if (count(dm, u"SELECT count(*) c from dskkar\nWHERE bime_filed='DSK_SPOUSE'"_s) == 0) {
        execute(dm, insertHeaderRow(25, u"DSK_SPOUSE"_s));
        changes << u"dskkar: DSK_SPOUSE row added"_s;
    }

    if (count(dm, u"SELECT count(1) c FROM pragma_table_info('site')\nWHERE name = 'excel_end_detect'"_s) == 0) {
        execute(dm, u"alter table [site] add column [excel_end_detect] TINYINT(1) DEFAULT 1"_s);
        changes << u"site: excel_end_detect column added"_s;
    }

    if (const int orphans = MappingStore(dm).removeOrphans(); orphans > 0)
        changes << u"dskwor: "_s + QString::number(orphans) + u" rows of deleted workshops removed"_s;

    retitleSiteLookup(dm, changes);
    widenParameterValue(dm, changes);
    addUpdateSettings(dm, changes);
    addOutputHistory(dm, changes);
    return changes;
}
