#include "data/sitestore.h"

#include "base/apperror.h"
#include "data/mappingstore.h"
#include "data/messages.h"
#include "data/rowsnapshot.h"
#include "data/tdm.h"
#include "persian/dostextcheck.h"
#include "persian/isolates.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// The boxes of the workshop editor that the user types into, in tab order.
struct Box {
    const char16_t *column;
    const char16_t *label;
    bool dosText; // goes into the insurance header through the Iran System code page
};
constexpr Box boxes[] = {
    {u"bime_no", u"کد کارگاه", false}, {u"site_name", u"نام کارگاه", true},   {u"farm", u"کارفرما", true},
    {u"addr", u"آدرس کارگاه", true},   {u"bime_shobe", u"شماره شعبه", false}, {u"shobe_name", u"نام شعبه", false},
};

const Box *boxOf(const QString &column)
{
    for (const Box &b : boxes) {
        if (column == QStringView(b.column))
            return &b;
    }
    return nullptr;
}

} // namespace

QString site_column_caption(const QString &column)
{
    const Box *b = boxOf(column);
    return b ? QString::fromUtf16(b->label) : column;
}

QString site_value_problem(const QString &column, const QString &value)
{
    const Box *b = boxOf(column);
    if (!b)
        return {};
    const QString label = QString::fromUtf16(b->label);
    if (column == u"bime_no"_s) {
        const bool digits = std::all_of(value.cbegin(), value.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        return digits ? QString() : label + u" بايد فقط رقم باشد : "_s + quotedValue(value);
    }
    const QString problem = b->dosText ? dos_text_problem(value) : control_character_problem(value);
    return problem.isEmpty() ? QString() : label + u" : "_s + problem;
}

std::optional<SiteTextProblem> site_text_problem(SiteRow &row)
{
    row.bime_no = latinDigits(row.bime_no).trimmed();
    const std::pair<QString, const QString *> values[] = {
        {u"bime_no"_s, &row.bime_no}, {u"site_name"_s, &row.site_name},   {u"farm"_s, &row.farm},
        {u"addr"_s, &row.addr},       {u"bime_shobe"_s, &row.bime_shobe}, {u"shobe_name"_s, &row.shobe_name},
    };
    for (const auto &[column, value] : values) {
        if (const QString message = site_value_problem(column, *value); !message.isEmpty())
            return SiteTextProblem{column, message};
    }
    return std::nullopt;
}

namespace {

// The columns the editor writes, in the order of its statements.
const QStringList &editedColumns()
{
    static const QStringList columns = {
        u"site_code"_s, u"bime_no"_s,    u"site_name"_s,  u"addr"_s,   u"bime_shobe"_s, u"shobe_name"_s,
        u"farm"_s,      u"excel_file"_s, u"start_no"_s,   u"end_no"_s, u"caption_no"_s, u"sheet_index"_s,
        u"list_kind"_s, u"listno"_s,     u"list_descr"_s, u"ym"_s,     u"dest"_s,       u"bank_id"_s,
    };
    return columns;
}

QString text(const QSqlQuery &q, const char *name)
{
    const QVariant v = q.value(QString::fromLatin1(name));
    return v.isNull() ? QString() : v.toString();
}

SiteRow rowOf(const QSqlQuery &q)
{
    SiteRow r;
    r.site_code = q.value(u"site_code"_s).toLongLong();
    r.bime_no = text(q, "bime_no");
    r.site_name = text(q, "site_name");
    r.addr = text(q, "addr");
    r.bime_shobe = text(q, "bime_shobe");
    r.shobe_name = text(q, "shobe_name");
    r.farm = text(q, "farm");
    r.excel_file = text(q, "excel_file");
    r.sheet_index = q.value(u"sheet_index"_s);
    r.caption_no = q.value(u"caption_no"_s);
    r.start_no = q.value(u"start_no"_s);
    r.end_no = q.value(u"end_no"_s);
    r.list_kind = q.value(u"list_kind"_s);
    r.listno = text(q, "listno");
    r.list_descr = text(q, "list_descr");
    r.ym = text(q, "ym");
    r.dest = text(q, "dest");
    r.bank_id = q.value(u"bank_id"_s);
    r.excel_end_detect = q.value(u"excel_end_detect"_s);
    return r;
}

// An empty text of the row is stored as null, as an empty edit leaves it.
QVariant orNull(const QString &s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}

QVariantMap valuesOf(const SiteRow &r)
{
    return {
        {u"site_code"_s, r.site_code},
        {u"bime_no"_s, orNull(r.bime_no)},
        {u"site_name"_s, r.site_name},
        {u"addr"_s, orNull(r.addr)},
        {u"bime_shobe"_s, orNull(r.bime_shobe)},
        {u"shobe_name"_s, orNull(r.shobe_name)},
        {u"farm"_s, orNull(r.farm)},
        {u"excel_file"_s, orNull(r.excel_file)},
        {u"start_no"_s, r.start_no},
        {u"end_no"_s, r.end_no},
        {u"caption_no"_s, r.caption_no},
        {u"sheet_index"_s, r.sheet_index},
        {u"list_kind"_s, r.list_kind},
        {u"listno"_s, orNull(r.listno)},
        {u"list_descr"_s, orNull(r.list_descr)},
        {u"ym"_s, orNull(r.ym)},
        {u"dest"_s, orNull(r.dest)},
        {u"bank_id"_s, r.bank_id},
    };
}

QString quoted(const QString &column)
{
    return u'"' + column + u'"';
}

} // namespace

SiteStore::SiteStore(TDM &dm) : m_dm(dm) {}

QList<SiteRow> SiteStore::all() const
{
    QSqlQuery q(m_dm.UniConnection1());
    TDM::run(q, u"select * from site order by site_code"_s);
    QList<SiteRow> rows;
    while (q.next())
        rows << rowOf(q);
    return rows;
}

std::optional<SiteRow> SiteStore::find(qint64 siteCode) const
{
    QSqlQuery q(m_dm.UniConnection1());
    TDM::run(q, u"select * from site where site_code = :site_code"_s, {{u"site_code"_s, siteCode}});
    if (!q.next())
        return std::nullopt;
    return rowOf(q);
}

bool SiteStore::exists(const QString &siteCode) const
{
    return find(SiteCode::parse(siteCode)).has_value();
}

int SiteStore::count() const
{
    QSqlQuery q(m_dm.UniConnection1());
    TDM::run(q, u"select count(*) from site"_s);
    return q.next() ? q.value(0).toInt() : 0;
}

QList<qint64> SiteStore::codes(int limit) const
{
    QSqlQuery q(m_dm.UniConnection1());
    TDM::run(q, u"select site_code from site order by site_code limit :limit"_s, {{u"limit"_s, limit}});
    QList<qint64> out;
    while (q.next())
        out << q.value(0).toLongLong();
    return out;
}

qint64 SiteStore::nextCode() const
{
    QSqlQuery &q = m_dm.common1();
    TDM::run(q, u"select max(site_code) as m from site"_s);
    const QVariant m = q.next() ? q.value(0) : QVariant();
    q.finish();
    return m.isNull() ? 1 : m.toLongLong() + 1;
}

void SiteStore::insert(const SiteRow &row) const
{
    QStringList names, params;
    for (const QString &c : editedColumns()) {
        names << quoted(c);
        params << u':' + c;
    }
    QSqlQuery q(m_dm.UniConnection1());
    TDM::run(q, u"insert into site ("_s + names.join(u", "_s) + u") values ("_s + params.join(u", "_s) + u')',
             valuesOf(row));
}

void SiteStore::update(qint64 oldCode, const SiteRow &row) const
{
    QStringList sets;
    for (const QString &c : editedColumns())
        sets << quoted(c) + u" = :"_s + c;
    QVariantMap values = valuesOf(row);
    values.insert(u"old_site_code"_s, oldCode);
    QSqlQuery q(m_dm.UniConnection1());
    TDM::run(q, u"update site set "_s + sets.join(u", "_s) + u" where \"site_code\" = :old_site_code"_s, values);
}

std::pair<QString, QString> SiteStore::lastList() const
{
    QSqlQuery q(m_dm.UniConnection1());
    TDM::run(q, u"select ym, listno from site where length(trim(ym)) = 6 order by ym desc limit 1"_s);
    if (!q.next())
        return {};
    return {q.value(0).toString().trimmed(), q.value(1).toString().trimmed()};
}

namespace {

// The year-month after yyyymm.
QString monthAfter(const QString &ym)
{
    const int year = ym.left(4).toInt(), month = ym.mid(4, 2).toInt();
    return month >= 12 ? QString::number(year + 1) + u"01"_s
                       : QString::number(year) + QString::number(month + 1).rightJustified(2, u'0');
}

} // namespace

QString SiteStore::proposedYm() const
{
    const QString ym = lastList().first;
    return ym.isEmpty() ? TStoM::curdate().left(6) : monthAfter(ym);
}

void SiteStore::fillNewSiteDefaults(SiteRow &row) const
{
    if (row.sheet_index.isNull())
        row.sheet_index = 1;
    if (const std::optional<SiteRow> first = find(1)) {
        if (row.caption_no.isNull())
            row.caption_no = first->caption_no;
        if (row.start_no.isNull())
            row.start_no = first->start_no;
    }
    if (row.list_kind.isNull())
        row.list_kind = 1;
    const QString listno = lastList().second;
    if (row.listno.isEmpty())
        row.listno = listno.isEmpty() ? u"1"_s : listno;
    if (row.excel_file.isEmpty())
        row.excel_file = QDir::toNativeSeparators(m_dm.programPath(u"1390/payroll.xlsx"_s));
}

void SiteStore::save(SiteRow &row, bool inserting) const
{
    SiteRow saved = row;
    m_dm.inTransaction([&] {
        if (!inserting) {
            update(saved.site_code, saved);
            return;
        }
        saved.site_code = nextCode();
        fillNewSiteDefaults(saved);
        insert(saved);
        MappingStore(m_dm).copyTemplate(saved.site_code);
    });
    row = saved; // only once the transaction has committed
}

qint64 SiteStore::add(SiteRow row) const
{
    save(row, true);
    return row.site_code;
}

void SiteStore::saveChanges(const SiteRow &loaded, const SiteRow &edited) const
{
    QStringList columns;
    for (const Box &b : boxes)
        columns << QString::fromUtf16(b.column);
    RowSnapshot(u"site"_s, u"site_code"_s, loaded.site_code, columns, valuesOf(loaded))
        .saveChanges(m_dm, valuesOf(edited), u"کارگاه %1"_s.arg(loaded.site_code), site_column_caption);
}

void SiteStore::set(qint64 siteCode, const QVariantMap &columns) const
{
    if (columns.isEmpty())
        return;
    QStringList sets;
    QVariantMap values{{u"where_site_code"_s, siteCode}};
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        if (!editedColumns().contains(it.key()) || it.key() == u"site_code"_s)
            throw AppError(u"ستون "_s + ltrIsolate(it.key()) + u" در جدول site قابل تغيير نيست"_s);
        sets << quoted(it.key()) + u" = :"_s + it.key();
        values.insert(it.key(), it.value());
    }
    QSqlQuery q(m_dm.UniConnection1());
    TDM::run(q, u"update site set "_s + sets.join(u", "_s) + u" where site_code = :where_site_code"_s, values);
}

void SiteStore::remove(qint64 siteCode) const
{
    m_dm.inTransaction([&] {
        MappingStore(m_dm).removeSite(siteCode);
        QSqlQuery q(m_dm.UniConnection1());
        TDM::run(q, u"delete from site where site_code = :site_code"_s, {{u"site_code"_s, siteCode}});
    });
}

void SiteStore::resetMissingWorkbooks(const QString &sample) const
{
    for (const SiteRow &row : all()) {
        if (!row.excel_file.isEmpty() && QFileInfo(row.excel_file).isFile())
            continue;
        set(row.site_code, {{u"excel_file"_s, sample}});
    }
}
