#include "history/historystore.h"

#include "data/apperror.h"
#include "data/tdm.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kColumns = u"id, written_at, site_code, sites, ym, kind, bank_id, bank_name, path, size, sha256, "
                         u"employees, insurable, employee_share, employer_share, unemployment, total, notes, state"_s;

QVariant orNull(const std::optional<qint64> &v)
{
    return v ? QVariant(*v) : QVariant();
}

std::optional<qint64> optionalInt(const QSqlQuery &q, int i)
{
    const QVariant v = q.value(i);
    return v.isNull() ? std::nullopt : std::optional<qint64>(v.toLongLong());
}

OutputRecord recordOf(const QSqlQuery &q)
{
    OutputRecord r;
    r.id = q.value(0).toLongLong();
    r.written_at = q.value(1).toString();
    r.site_code = q.value(2).toLongLong();
    r.sites = q.value(3).toString();
    r.ym = q.value(4).toString();
    r.kind = q.value(5).toString();
    r.bank_id = optionalInt(q, 6);
    r.bank_name = q.value(7).toString();
    r.path = q.value(8).toString();
    r.size = q.value(9).toLongLong();
    r.sha256 = q.value(10).toString();
    r.employees = q.value(11).toInt();
    r.insurable = optionalInt(q, 12);
    r.employee_share = optionalInt(q, 13);
    r.employer_share = optionalInt(q, 14);
    r.unemployment = optionalInt(q, 15);
    r.total = optionalInt(q, 16);
    r.notes = q.value(17).toInt();
    r.state = q.value(18).toString();
    return r;
}

QList<OutputRecord> readAll(QSqlQuery &q)
{
    QList<OutputRecord> out;
    while (q.next())
        out.append(recordOf(q));
    return out;
}

// A value in a line of the block: a tab or a line break would split it.
QString field(const QString &text)
{
    QString out = text;
    out.replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ');
    return out;
}

} // namespace

QByteArray HistoryStore::packRows(const QList<OutputEmployee> &rows)
{
    QString text;
    text.reserve(rows.size() * 80);
    for (const OutputEmployee &e : rows) {
        text += field(e.insurance_no) + u'\t' + field(e.national_code) + u'\t' + field(e.name) + u'\t' +
                QString::number(e.days) + u'\t' + QString::number(e.monthly_wage) + u'\t' +
                QString::number(e.insurable) + u'\t' + field(e.account) + u'\t' + QString::number(e.amount) + u'\n';
    }
    return qCompress(text.toUtf8(), 1); // the fastest level: the rows are recorded while the clerk waits
}

QList<OutputEmployee> HistoryStore::unpackRows(const QByteArray &block)
{
    QList<OutputEmployee> out;
    const QString text = QString::fromUtf8(qUncompress(block));
    for (const QStringView line : QStringView(text).split(u'\n', Qt::SkipEmptyParts)) {
        const QList<QStringView> f = line.split(u'\t');
        if (f.size() != 8)
            continue; // a damaged line compares as if absent
        out.append({f[0].toString(), f[1].toString(), f[2].toString(), f[3].toLongLong(), f[4].toLongLong(),
                    f[5].toLongLong(), f[6].toString(), f[7].toLongLong()});
    }
    return out;
}

HistoryStore::HistoryStore(TDM &dm) : m_dm(dm) {}

qint64 HistoryStore::insert(const OutputRecord &r, const QList<OutputEmployee> &employees) const
{
    qint64 id = 0;
    m_dm.inTransaction([&] {
        QSqlQuery q(m_dm.UniConnection1());
        TDM::run(
            q,
            u"INSERT INTO output_history (written_at, site_code, sites, ym, kind, bank_id, bank_name, path, "
            u"size, sha256, employees, insurable, employee_share, employer_share, unemployment, total, notes) "
            u"VALUES (:at, :site, coalesce(:sites, ''), :ym, :kind, :bank, :bankName, :path, :size, :sha, :employees, "
            u":insurable, :employee, :employer, :unemployment, :total, :notes)"_s,
            {{u"at"_s, r.written_at},
             {u"site"_s, r.site_code},
             {u"sites"_s, r.sites},
             {u"ym"_s, r.ym},
             {u"kind"_s, r.kind},
             {u"bank"_s, orNull(r.bank_id)},
             {u"bankName"_s, r.bank_name},
             {u"path"_s, r.path},
             {u"size"_s, r.size},
             {u"sha"_s, r.sha256},
             {u"employees"_s, r.employees},
             {u"insurable"_s, orNull(r.insurable)},
             {u"employee"_s, orNull(r.employee_share)},
             {u"employer"_s, orNull(r.employer_share)},
             {u"unemployment"_s, orNull(r.unemployment)},
             {u"total"_s, orNull(r.total)},
             {u"notes"_s, r.notes}});
        id = q.lastInsertId().toLongLong();
        if (employees.isEmpty())
            return;
        QSqlQuery e(m_dm.UniConnection1());
        TDM::run(e, u"INSERT INTO output_history_rows (history_id, rows) VALUES (:id, :rows)"_s,
                 {{u"id"_s, id}, {u"rows"_s, packRows(employees)}});
    });
    return id;
}

QString HistoryStore::listSql(const OutputFilter &f, QVariantMap &params)
{
    QStringList where;
    if (f.site_code) {
        where << u"site_code = :site"_s;
        params.insert(u"site"_s, *f.site_code);
    }
    if (!f.ym.isEmpty()) {
        where << u"ym = :ym"_s;
        params.insert(u"ym"_s, f.ym);
    }
    if (!f.kind.isEmpty()) {
        where << u"kind = :kind"_s;
        params.insert(u"kind"_s, f.kind);
    }
    return u"SELECT "_s + kColumns + u" FROM output_history"_s +
           (where.isEmpty() ? QString() : u" WHERE "_s + where.join(u" AND "_s)) + u" ORDER BY id"_s;
}

QList<OutputRecord> HistoryStore::records(const OutputFilter &filter) const
{
    QVariantMap params;
    const QString sql = listSql(filter, params);
    QSqlQuery q(m_dm.UniConnection1());
    q.setForwardOnly(true);
    TDM::run(q, sql, params);
    return readAll(q);
}

std::optional<OutputRecord> HistoryStore::find(qint64 id) const
{
    QSqlQuery q(m_dm.UniConnection1());
    TDM::run(q, u"SELECT "_s + kColumns + u" FROM output_history WHERE id = :id"_s, {{u"id"_s, id}});
    return q.next() ? std::optional(recordOf(q)) : std::nullopt;
}

QList<OutputEmployee> HistoryStore::employees(qint64 historyId) const
{
    QSqlQuery q(m_dm.UniConnection1());
    TDM::run(q, u"SELECT rows FROM output_history_rows WHERE history_id = :id"_s, {{u"id"_s, historyId}});
    return q.next() ? unpackRows(q.value(0).toByteArray()) : QList<OutputEmployee>{};
}

std::optional<OutputRecord> HistoryStore::latest(qint64 siteCode, const QString &kind, const QString &ym,
                                                 bool beforeYm) const
{
    QSqlQuery q(m_dm.UniConnection1());
    TDM::run(q,
             u"SELECT "_s + kColumns + u" FROM output_history WHERE site_code = :site AND kind = :kind AND ym "_s +
                 (beforeYm ? u"<"_s : u"="_s) + u" :ym ORDER BY ym DESC, id DESC LIMIT 1"_s,
             {{u"site"_s, siteCode}, {u"kind"_s, kind}, {u"ym"_s, ym}});
    return q.next() ? std::optional(recordOf(q)) : std::nullopt;
}

QList<OutputRecord> HistoryStore::boardRecords(const QString &fromYm) const
{
    QSqlQuery q(m_dm.UniConnection1());
    q.setForwardOnly(true);
    TDM::run(q, u"SELECT "_s + kColumns + u" FROM output_history WHERE ym >= :ym ORDER BY id"_s, {{u"ym"_s, fromYm}});
    return readAll(q);
}

void HistoryStore::setStates(const QList<QPair<qint64, QString>> &states) const
{
    m_dm.inTransaction([&] {
        QSqlQuery q(m_dm.UniConnection1());
        for (const auto &[id, state] : states)
            TDM::run(q, u"UPDATE output_history SET state = :state WHERE id = :id"_s,
                     {{u"state"_s, state.isEmpty() ? QVariant() : QVariant(state)}, {u"id"_s, id}});
    });
}
