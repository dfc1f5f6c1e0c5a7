#include "history/historystore.h"

#include "base/apperror.h"
#include "data/tdm.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <charconv>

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

// Writes a row's values into room made for them beforehand: at most three
// UTF-8 bytes for each character of a value (a pair takes four for its two),
// twenty for a number.
class RowWriter {
public:
    explicit RowWriter(char *at) : m_at(at) {}
    char *end() const { return m_at; }
    void put(char c) { *m_at++ = c; }

    // A tab or a line break inside a value would split it.
    void text(const QString &value)
    {
        const char16_t *u = reinterpret_cast<const char16_t *>(value.utf16());
        const char16_t *const end = u + value.size();
        for (; u < end; ++u) {
            const char16_t c = *u;
            if (c == u'\t' || c == u'\n' || c == u'\r') {
                put(' ');
            } else if (c < 0x80) {
                put(char(c));
            } else if (c < 0x800) {
                put(char(0xC0 | (c >> 6)));
                put(char(0x80 | (c & 0x3F)));
            } else if (QChar::isHighSurrogate(c) && u + 1 < end && QChar::isLowSurrogate(u[1])) {
                const char32_t cp = QChar::surrogateToUcs4(c, u[1]);
                ++u;
                put(char(0xF0 | (cp >> 18)));
                put(char(0x80 | ((cp >> 12) & 0x3F)));
                put(char(0x80 | ((cp >> 6) & 0x3F)));
                put(char(0x80 | (cp & 0x3F)));
            } else if (QChar::isSurrogate(c)) {
                put('?'); // a lone half of a pair, as Qt's encoder writes it
            } else {
                put(char(0xE0 | (c >> 12)));
                put(char(0x80 | ((c >> 6) & 0x3F)));
                put(char(0x80 | (c & 0x3F)));
            }
        }
    }

    void number(qint64 value) { m_at = std::to_chars(m_at, m_at + 20, value).ptr; }

private:
    char *m_at;
};

} // namespace

// The rows as UTF-8 lines of eight tab-separated values, compressed.
QByteArray HistoryStore::packRows(const QList<OutputEmployee> &rows)
{
    QByteArray text;
    qsizetype used = 0;
    for (const OutputEmployee &e : rows) {
        const qsizetype room =
            3 * (e.insurance_no.size() + e.national_code.size() + e.name.size() + e.account.size()) + 4 * 20 + 8;
        if (text.size() < used + room)
            text.resize(std::max(2 * text.size(), used + room));
        RowWriter w(text.data() + used);
        w.text(e.insurance_no);
        w.put('\t');
        w.text(e.national_code);
        w.put('\t');
        w.text(e.name);
        for (const qint64 n : {e.days, e.monthly_wage, e.insurable}) {
            w.put('\t');
            w.number(n);
        }
        w.put('\t');
        w.text(e.account);
        w.put('\t');
        w.number(e.amount);
        w.put('\n');
        used = w.end() - text.constData();
    }
    text.truncate(used);
    return qCompress(text, 1); // the fastest level: the rows are recorded while the clerk waits
}

QList<OutputEmployee> HistoryStore::unpackRows(const QByteArray &block)
{
    QList<OutputEmployee> out;
    const QByteArray text = qUncompress(block);
    out.reserve(text.count('\n'));
    QByteArrayView rest(text);
    QByteArrayView f[8];
    while (!rest.isEmpty()) {
        qsizetype end = rest.indexOf('\n');
        if (end < 0)
            end = rest.size();
        const QByteArrayView line = rest.first(end);
        rest = rest.sliced(std::min(end + 1, rest.size()));
        int n = 0;
        for (qsizetype from = 0; n < 8;) {
            const qsizetype tab = line.indexOf('\t', from);
            f[n++] = line.sliced(from, (tab < 0 ? line.size() : tab) - from);
            if (tab < 0)
                break;
            from = tab + 1;
            if (n == 8) {
                n = 9; // more values than a line holds
                break;
            }
        }
        if (n != 8)
            continue; // a damaged line compares as if absent
        out.append({QString::fromUtf8(f[0]), QString::fromUtf8(f[1]), QString::fromUtf8(f[2]), f[3].toLongLong(),
                    f[4].toLongLong(), f[5].toLongLong(), QString::fromUtf8(f[6]), f[7].toLongLong()});
    }
    return out;
}

HistoryStore::HistoryStore(TDM &dm) : m_dm(dm) {}

qint64 HistoryStore::insert(const OutputRecord &r, const QList<OutputEmployee> &employees) const
{
    return insert(QList<OutputRecord>{r}, employees).first();
}

namespace {

QSqlQuery prepared(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        throw DbError(q.lastError().text());
    return q;
}

void exec(QSqlQuery &q)
{
    if (!q.exec())
        throw DbError(q.lastError().text());
}

} // namespace

QList<qint64> HistoryStore::insert(const QList<OutputRecord> &records,
                                   const QList<OutputEmployee> &firstEmployees) const
{
    // Compressed before the transaction: the database is held only while it is written.
    const QByteArray rows = firstEmployees.isEmpty() ? QByteArray() : packRows(firstEmployees);
    QList<qint64> ids;
    m_dm.inTransaction([&] {
        QSqlQuery q = prepared(
            m_dm.UniConnection1(),
            u"INSERT INTO output_history (written_at, site_code, sites, ym, kind, bank_id, bank_name, path, "
            u"size, sha256, employees, insurable, employee_share, employer_share, unemployment, total, notes) "
            u"VALUES (:at, :site, coalesce(:sites, ''), :ym, :kind, :bank, :bankName, :path, :size, :sha, :employees, "
            u":insurable, :employee, :employer, :unemployment, :total, :notes)"_s);
        for (const OutputRecord &r : records) {
            q.bindValue(u":at"_s, r.written_at);
            q.bindValue(u":site"_s, r.site_code);
            q.bindValue(u":sites"_s, r.sites);
            q.bindValue(u":ym"_s, r.ym);
            q.bindValue(u":kind"_s, r.kind);
            q.bindValue(u":bank"_s, orNull(r.bank_id));
            q.bindValue(u":bankName"_s, r.bank_name);
            q.bindValue(u":path"_s, r.path);
            q.bindValue(u":size"_s, r.size);
            q.bindValue(u":sha"_s, r.sha256);
            q.bindValue(u":employees"_s, r.employees);
            q.bindValue(u":insurable"_s, orNull(r.insurable));
            q.bindValue(u":employee"_s, orNull(r.employee_share));
            q.bindValue(u":employer"_s, orNull(r.employer_share));
            q.bindValue(u":unemployment"_s, orNull(r.unemployment));
            q.bindValue(u":total"_s, orNull(r.total));
            q.bindValue(u":notes"_s, r.notes);
            exec(q);
            ids.append(q.lastInsertId().toLongLong());
        }
        if (rows.isEmpty() || ids.isEmpty())
            return;
        QSqlQuery e = prepared(m_dm.UniConnection1(),
                               u"INSERT INTO output_history_rows (history_id, rows) VALUES (:id, :rows)"_s);
        e.bindValue(u":id"_s, ids.first());
        e.bindValue(u":rows"_s, rows);
        exec(e);
    });
    return ids;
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
