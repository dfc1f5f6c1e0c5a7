/*
 * Keeps the history of written output files in two tables: one row per file in output_history, and
 * the packed employee rows of a file in output_history_rows under that file's id. Writing packs
 * the rows first, then inserts the records and the block inside one transaction. Reading goes the
 * other way: records come back through one shared column list and one row reader, while employee
 * rows are fetched and unpacked separately, when asked for by id. Failed inserts are raised as
 * DbError.
 */
#include "history/historystore.h"

#include "base/apperror.h"
#include "data/tdm.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtEndian>
#include <libdeflate.h>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// recordOf reads these columns by position, id at 0 through state at 18, so a column added,
// removed or moved here must be changed there too.
const QString kColumns = u"id, written_at, site_code, sites, ym, kind, bank_id, bank_name, path, size, sha256, "
                         u"employees, insurable, employee_share, employer_share, unemployment, total, notes, state"_s;

// An empty QVariant is bound as SQL NULL, which keeps an amount that is not set apart from an
// amount of 0; optionalInt turns it back on reading.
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

// Expects a query that has been run but not yet stepped, since the first next() moves to the first
// row.
QList<OutputRecord> readAll(QSqlQuery &q)
{
    QList<OutputRecord> out;
    while (q.next())
        out.append(recordOf(q));
    return out;
}

} // namespace

// The rows as UTF-8 lines of eight tab-separated values, compressed as
// qCompress lays it out (the text's length in four bytes, big-endian, then a
// zlib stream). Lists recorded by every version so far are kept in this form.
// libdeflate writes and reads the same stream in a fraction of zlib's time:
// the rows are packed and the last month unpacked while the clerk waits.
QByteArray HistoryStore::packRows(const EmployeeRows &rows)
{
    const QByteArrayView text = rows.lines();
    if (text.isEmpty())
        return {};
    const std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> compressor(
        libdeflate_alloc_compressor(1), libdeflate_free_compressor);
    // The allocation gives null when memory is short; qCompress produces the same layout, so
    // unpackRows need not know which of the two wrote a block.
    if (!compressor)
        return qCompress(reinterpret_cast<const uchar *>(text.data()), text.size(), 1);
    const size_t bound = libdeflate_zlib_compress_bound(compressor.get(), size_t(text.size()));
    QByteArray block(qsizetype(4 + bound), Qt::Uninitialized);
    // The length goes first, high byte first: a text of 300 bytes starts the block with 00 00 01
    // 2C.
    qToBigEndian(quint32(text.size()), block.data());
    const size_t n =
        libdeflate_zlib_compress(compressor.get(), text.data(), size_t(text.size()), block.data() + 4, bound);
    if (n == 0)
        return qCompress(reinterpret_cast<const uchar *>(text.data()), text.size(), 1);
    // The block was sized for the worst case; only the length prefix and the n bytes really
    // written are stored.
    block.truncate(qsizetype(4 + n));
    return block;
}

// A block libdeflate cannot unpack to the length it gives goes through
// qUncompress, which reads what it can; a damaged block compares as if absent.
EmployeeRows HistoryStore::unpackRows(const QByteArray &block)
{
    // Too short to hold even the length prefix. The empty block packRows gives for no rows ends
    // here as well.
    if (block.size() < 4)
        return {};
    const quint32 length = qFromBigEndian<quint32>(block.constData());
    const std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)> decompressor(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    // The buffer is allocated from the stored length before anything is unpacked, so a damaged
    // prefix such as FF FF FF FF must not ask for 4 GB. The limit is 1 GiB, 1073741824 bytes.
    if (decompressor && length > 0 && length <= (1u << 30)) {
        QByteArray text(qsizetype(length), Qt::Uninitialized);
        // With nullptr for the actual size, libdeflate reports success only when the output fills
        // exactly length bytes, so no uninitialized tail can reach fromText().
        if (libdeflate_zlib_decompress(decompressor.get(), block.constData() + 4, size_t(block.size() - 4), text.data(),
                                       length, nullptr) == LIBDEFLATE_SUCCESS)
            return EmployeeRows::fromText(std::move(text));
    }
    return EmployeeRows::fromText(qUncompress(block));
}

HistoryStore::HistoryStore(TDM &dm) : m_dm(dm) {}

// The rows are packed while the arguments are evaluated, before insertPacked opens its
// transaction.
qint64 HistoryStore::insert(const OutputRecord &r, const EmployeeRows &employees) const
{
    return insertPacked({r}, packRows(employees)).first();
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

// The ids come back in the order of records. With an empty records list nothing is inserted, and
// the block is dropped too, having no id to belong to.
QList<qint64> HistoryStore::insertPacked(const QList<OutputRecord> &records, const QByteArray &rows) const
{
    QList<qint64> ids;
    m_dm.inTransaction([&] {
        // Prepared once and run again for each record. A null QString is bound as NULL, so
        // coalesce stores sites and ym as empty text instead. The state column is left out here;
        // setStates fills it later.
        QSqlQuery q = prepared(
            m_dm.UniConnection1(),
            u"INSERT INTO output_history (written_at, site_code, sites, ym, kind, bank_id, bank_name, path, "
            u"size, sha256, employees, insurable, employee_share, employer_share, unemployment, total, notes) "
            u"VALUES (:at, :site, coalesce(:sites, ''), coalesce(:ym, ''), :kind, :bank, :bankName, :path, :size, :sha, :employees, "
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
            // Must be read before the query runs again, as the next insert replaces it.
            ids.append(q.lastInsertId().toLongLong());
        }
        // Leaves only the lambda; the ids collected so far are still returned. A file without
        // employee rows gets no line in output_history_rows, and rows() answers its id with an
        // empty EmployeeRows.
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

// Each filter member that is set adds one condition and its parameter under the same name; with a
// site and a month the text reads WHERE site_code = :site AND ym = :ym. With none set there is no
// WHERE and the whole table is listed. Values travel only in params, so a caller must bind them
// along with the text.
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
    // Has to be set before the query runs; readAll only steps forward, so the driver need not keep
    // rows already passed.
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

EmployeeRows HistoryStore::rows(qint64 historyId) const
{
    QSqlQuery q(m_dm.UniConnection1());
    q.setForwardOnly(true);
    TDM::run(q, u"SELECT rows FROM output_history_rows WHERE history_id = :id"_s, {{u"id"_s, historyId}});
    return q.next() ? unpackRows(q.value(0).toByteArray()) : EmployeeRows();
}

QList<OutputEmployee> HistoryStore::employees(qint64 historyId) const
{
    return rows(historyId).toList();
}

// For one month all candidates share ym, so the highest id wins: of records 4 and 9, record 9 is
// returned. With beforeYm the nearest earlier month is taken first, then its highest id. The
// comparison is the database's own on ym, so months must be written in a form that sorts in
// calendar order.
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
    // The month fromYm itself is included. recordOf needs the full kColumns list, so a shorter
    // selection here would need a reader of its own.
    TDM::run(q, u"SELECT "_s + kColumns + u" FROM output_history WHERE ym >= :ym ORDER BY id"_s, {{u"ym"_s, fromYm}});
    return readAll(q);
}

// All states are written in one transaction. An empty state is stored as NULL, an id that is not
// in the table changes nothing, and when an id comes twice the later state stays.
void HistoryStore::setStates(const QList<QPair<qint64, QString>> &states) const
{
    m_dm.inTransaction([&] {
        QSqlQuery q(m_dm.UniConnection1());
        for (const auto &[id, state] : states)
            TDM::run(q, u"UPDATE output_history SET state = :state WHERE id = :id"_s,
                     {{u"state"_s, state.isEmpty() ? QVariant() : QVariant(state)}, {u"id"_s, id}});
    });
}
