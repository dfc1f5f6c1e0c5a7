/*
 * Reads, writes, copies and deletes the rows of dskwor that tie a workshop's fields to spreadsheet
 * columns. The object caches nothing but a reference to the data module, so every call sees the
 * table as it is now. forSite builds the row list and listed filters it for the form; saveColumns
 * then takes the form's pairs back. copyTemplate fills a new workshop from workshop 1, so those
 * rows must exist first.
 */
#include "data/mappingstore.h"

#include "data/tdm.h"

#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

MappingStore::MappingStore(TDM &dm) : m_dm(dm) {}

// Disabled rows are returned too; a caller who wants the ones in use goes through listed.
QList<MappingField> MappingStore::forSite(qint64 siteCode, Use use) const
{
    QString where = u"site_code = :site_code"_s;
    // These conditions are fixed text, so they can be joined into the statement, while the
    // workshop number is bound. Use::All adds none.
    if (use == Use::Insurance)
        where += u" and for_bime = 1"_s;
    else if (use == Use::Bank)
        where += u" and for_bank = 1"_s;
    else if (use == Use::PayList)
        where += u" and for_paylist = 1"_s;
    QSqlQuery q(m_dm.UniConnection1());
    TDM::run(q,
             u"select site_code, line_no, bime_field, descr, excel_col, remarks1, for_bime, enabled, dos_convert, "
             u"for_bank, for_tax, for_paylist from dskwor where "_s +
                 where + u" order by line_no"_s,
             {{u"site_code"_s, siteCode}});
    QList<MappingField> rows;
    // A null column becomes an empty string.
    auto text = [&q](int i) { return q.isNull(i) ? QString() : q.value(i).toString(); };
    // A flag holds for the value 1 alone: null, 0 and 2 all read as false.
    auto flag = [&q](int i) { return q.value(i).toInt() == 1; };
    while (q.next()) {
        // The positions follow the select list, and the values fill MappingField in its declared
        // order. A column added in one place must be added in all three.
        rows.append({q.value(0).toLongLong(), q.value(1).toInt(), text(2), text(3), text(4), text(5), flag(6), flag(7),
                     flag(8), flag(9), flag(10), flag(11)});
    }
    return rows;
}

QList<MappingField> MappingStore::listed(qint64 siteCode, bool insuranceOnly) const
{
    QList<MappingField> rows;
    for (const MappingField &f : forSite(siteCode, insuranceOnly ? Use::Insurance : Use::All)) {
        if (f.enabled)
            rows.append(f);
    }
    return rows;
}

int MappingStore::count(qint64 siteCode) const
{
    QSqlQuery q(m_dm.UniConnection1());
    TDM::run(q, u"select count(*) from dskwor where site_code = :site_code"_s, {{u"site_code"_s, siteCode}});
    return q.next() ? q.value(0).toInt() : 0;
}

int MappingStore::saveColumns(qint64 siteCode, bool insuranceOnly,
                              const QList<std::pair<QString, QString>> &pairs) const
{
    int reached = 0;
    m_dm.inTransaction([&] {
        // The enabled rows the form does not list keep their columns; every
        // other row starts empty, so that a field left unpaired loses its column.
        QSqlQuery q(m_dm.UniConnection1());
        // "is not 1" also matches a null enabled, which "<> 1" would miss. With insuranceOnly an
        // enabled row whose for_bime is 0 keeps its letters; without it the two conditions
        // together cover every row of the workshop.
        TDM::run(q,
                 u"update dskwor set excel_col = null where site_code = :site_code and (enabled is not 1"_s +
                     (insuranceOnly ? u" or for_bime = 1)"_s : u" or enabled = 1)"_s),
                 {{u"site_code"_s, siteCode}});
        for (const auto &[field, letters] : pairs) {
            TDM::run(q,
                     u"update dskwor set excel_col = :excel_col where site_code = :site_code and bime_field = :field"_s,
                     {{u"excel_col"_s, letters}, {u"site_code"_s, siteCode}, {u"field"_s, field}});
            // A pair whose field has no row adds 0, so a sum below the number of pairs can reveal
            // an unknown field name.
            reached += q.numRowsAffected();
        }
    });
    return reached;
}

QString MappingStore::columnOf(qint64 siteCode, const QString &field) const
{
    // The values must stand in the order of the names in the condition text: field first, then
    // workshop.
    const auto letters =
        m_dm.get_field_value(u"dskwor"_s, u"bime_field=;site_code="_s, {field, siteCode}, u"excel_col"_s);
    return letters ? letters->toString() : QString();
}

// Rows that newCode already has are not cleared first, so it must be a number without any.
void MappingStore::copyTemplate(qint64 newCode) const
{
    TDM::run(m_dm.common1(),
             u"insert into dskwor(site_code,line_no,bime_field,descr,excel_col,remarks1,for_bime,enabled,dos_convert,"
             u"for_bank,for_tax,for_paylist) select "_s +
                 QString::number(newCode) +
                 u",line_no,bime_field,descr,excel_col,remarks1,for_bime,enabled,dos_convert,for_bank,for_tax,"
                 u"for_paylist from dskwor where site_code=1"_s);
}

void MappingStore::removeSite(qint64 siteCode) const
{
    QSqlQuery q(m_dm.UniConnection1());
    TDM::run(q, u"delete from dskwor where site_code = :site_code"_s, {{u"site_code"_s, siteCode}});
}

int MappingStore::removeOrphans() const
{
    QSqlQuery q(m_dm.UniConnection1());
    // Workshop 1 gets no exception: without its row in site, the template rows go as well.
    TDM::run(q, u"delete from dskwor where site_code not in (select site_code from site)"_s);
    return q.numRowsAffected();
}
