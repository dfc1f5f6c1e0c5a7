#include "history/outputhistory.h"

#include "base/apperror.h"
#include "data/messages.h"
#include "data/querydataset.h"
#include "data/tdm.h"
#include "history/historystore.h"
#include "history/insurancerows.h"
#include "persian/stom.h"
#include "sheets/datasetexport.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>
#include <cmath>
#include <future>
#include <memory>
#include <openssl/evp.h>

using namespace Qt::Literals::StringLiterals;

QStringList outputkind::all()
{
    return {insurance, insuranceHeader, bank, paylist, payslips, letter, banklist, exportFile};
}

QString outputkind::title(const QString &kind)
{
    static const QHash<QString, QString> titles{
        {insurance, u"ليست بيمه"_s}, {insuranceHeader, u"سرجمع ليست بيمه"_s},
        {bank, u"فايل بانک"_s},      {paylist, u"ليست حقوق"_s},
        {payslips, u"فيش حقوقي"_s},  {letter, u"نامه بيمه"_s},
        {banklist, u"ليست بانک"_s},  {exportFile, u"خروجي اکسل"_s},
    };
    return titles.value(kind, kind);
}

QString OutputEmployee::key() const
{
    // A number typed in Persian digits one month and Latin the next is the same employee.
    const QString insurance = latinDigits(insurance_no).trimmed();
    if (!insurance.isEmpty())
        return u"i:"_s + insurance;
    const QString national = latinDigits(national_code).trimmed();
    if (!national.isEmpty())
        return u"n:"_s + national;
    return u"m:"_s + name;
}

qint64 wholeRials(double amount)
{
    return std::llround(amount);
}

OutputHistory::OutputHistory(TDM &dm) : m_dm(dm) {}

namespace {

QString finalHex(EVP_MD_CTX *ctx)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(ctx, digest, &length) != 1)
        return {};
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), int(length)).toHex());
}

} // namespace

// libcrypto's SHA-256 uses the processor's hash instructions where it has
// them: a large list is hashed in a few milliseconds, several times faster
// than a plain implementation. The file is read in blocks into one buffer
// rather than mapped: a list just written is in the system's cache, and
// faulting in each of its pages costs more than copying them.
QString OutputHistory::sha256(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1)
        return {};
    char block[64 * 1024];
    for (;;) {
        const qint64 n = file.read(block, sizeof block);
        if (n < 0)
            return {};
        if (n == 0)
            break;
        if (EVP_DigestUpdate(ctx.get(), block, size_t(n)) != 1)
            return {};
    }
    return finalHex(ctx.get());
}

RecordOutcome OutputHistory::record(OutputRecord r, const EmployeeRows &employees, bool compare)
{
    return recordTogether({std::move(r)}, employees, compare).first();
}

namespace {

// Each file's hash, in order; empty where it could not be read.
QStringList hashes(const QStringList &paths)
{
    QStringList out;
    for (const QString &path : paths)
        out << OutputHistory::sha256(path);
    return out;
}

} // namespace

std::optional<MonthComparison> OutputHistory::compareWithLast(const OutputRecord &r, const EmployeeRows &now) const
{
    const HistoryStore store(m_dm);
    const auto previous = store.latest(r.site_code, r.kind, r.ym, true);
    if (!previous)
        return std::nullopt;
    return MonthComparison::of(store.rows(previous->id), now, r.kind, previous->ym, r.ym);
}

QList<RecordOutcome> OutputHistory::recordTogether(QList<OutputRecord> records, const EmployeeRows &employees,
                                                   bool compare)
{
    QList<RecordOutcome> outcomes(records.size());
    if (records.isEmpty())
        return outcomes;
    auto failed = [&](qsizetype i, const QString &reason) {
        outcomes[i].warning = notRecorded(records.at(i).path, reason).warning;
    };
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    QStringList paths;
    for (OutputRecord &r : records) {
        const QFileInfo info(r.path);
        r.path = info.absoluteFilePath();
        r.size = info.size();
        r.written_at = now;
        paths << r.path;
    }
    // The SQLite connection belongs to this thread: the database is read and
    // written here while the files are hashed on one thread beside it and
    // the rows compressed on another, the work that needs no database.
    std::future<QStringList> hashing = std::async(std::launch::async, hashes, paths);
    std::future<QByteArray> packing = std::async(std::launch::async, HistoryStore::packRows, std::cref(employees));
    std::optional<MonthComparison> comparison;
    QString compareError;
    try {
        if (compare)
            comparison = compareWithLast(records.first(), employees);
    } catch (const AppError &e) {
        compareError = e.message();
    }
    const QStringList hashed = hashing.get();
    const QByteArray packed = packing.get();

    QList<OutputRecord> ready; // the files that could be read, with their place in `records`
    QList<qsizetype> places;
    for (qsizetype i = 0; i < records.size(); ++i) {
        OutputRecord &r = records[i];
        r.sha256 = hashed.at(i);
        if (r.sha256.isEmpty()) {
            failed(i, u"فايل "_s + pathForMessage(r.path) + u" خوانده نشد"_s);
            continue;
        }
        places.append(i);
    }
    if (places.isEmpty())
        return outcomes;
    // The employee rows and the comparison belong to the first file.
    const bool withRows = places.first() == 0;
    try {
        if (!compareError.isEmpty())
            throw AppError(compareError);
        if (withRows) {
            OutputRecord &r = records.first();
            r.employees = employees.isEmpty() ? r.employees : int(employees.size());
            if (comparison) {
                outcomes.first().comparison = *comparison;
                r.notes += comparison->count();
            }
        }
        for (const qsizetype i : places)
            ready.append(records.at(i));
        const QList<qint64> ids = HistoryStore(m_dm).insertPacked(ready, withRows ? packed : QByteArray());
        for (qsizetype k = 0; k < places.size(); ++k)
            outcomes[places.at(k)].id = ids.value(k);
    } catch (const AppError &e) {
        for (const qsizetype i : places)
            failed(i, e.message());
    }
    return outcomes;
}

RecordOutcome OutputHistory::notRecorded(const QString &path, const QString &reason)
{
    RecordOutcome outcome;
    outcome.warning = u"فايل "_s + pathForMessage(path) + u" نوشته شد ولي در سابقه ثبت نشد : "_s + reason;
    return outcome;
}

RecordOutcome OutputHistory::recordFile(const QString &kind, const QString &sites, const QString &ym,
                                        const QString &path, int employees, std::optional<qint64> total)
{
    const QStringList codes = latinDigits(sites).remove(u' ').split(u',', Qt::SkipEmptyParts);
    OutputRecord r;
    r.site_code = codes.isEmpty() ? 0 : codes.first().toLongLong();
    r.sites = codes.size() > 1 ? codes.join(u',') : QString();
    r.ym = ym;
    r.kind = kind;
    r.path = QFileInfo(path).absoluteFilePath();
    r.employees = employees;
    r.total = total;
    return record(r);
}

std::optional<MonthComparison> OutputHistory::compare(qint64 siteCode, const QString &kind, const QString &ym,
                                                      const QString &withYm) const
{
    HistoryStore store(m_dm);
    const auto now = store.latest(siteCode, kind, ym);
    if (!now)
        return std::nullopt;
    const auto before =
        withYm.isEmpty() ? store.latest(siteCode, kind, ym, true) : store.latest(siteCode, kind, withYm);
    if (!before)
        return std::nullopt;
    return MonthComparison::of(store.rows(before->id), store.rows(now->id), kind, before->ym, now->ym);
}

QList<VerifyResult> OutputHistory::verify(const OutputFilter &filter) const
{
    // The file at a path is expected to be the one written there last, in
    // whatever month: the insurance pair of every month goes to one folder.
    QHash<QString, OutputRecord> latest;
    for (const OutputRecord &r : HistoryStore(m_dm).records())
        latest.insert(r.path, r);
    QList<VerifyResult> out;
    for (const OutputRecord &r : HistoryStore(m_dm).records(filter)) {
        if (latest.value(r.path).id == r.id)
            out.append({r, VerifyResult::State::Same});
    }
    QList<QPair<qint64, QString>> states;
    for (VerifyResult &v : out) {
        QString state;
        if (!QFileInfo(v.record.path).isFile()) {
            v.state = VerifyResult::State::Missing;
            state = u"missing"_s;
        } else if (sha256(v.record.path) != v.record.sha256) {
            v.state = VerifyResult::State::Changed;
            state = u"changed"_s;
        }
        if (state != v.record.state)
            states.append({v.record.id, state});
    }
    if (!states.isEmpty())
        HistoryStore(m_dm).setStates(states);
    return out;
}

// The table is read straight from its bytes: the dBase layer's field-by-name
// reads cost more than the list itself, and only seven fields are wanted.
EmployeeRows OutputHistory::insuranceEmployees(const QString &workerPath)
{
    QFile file(workerPath);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(u"فايل "_s + pathForMessage(workerPath) + u" خوانده نشد"_s);
    // Mapped rather than copied: the list was just written and is in the
    // system's cache; a copy would cost more than reading the rows.
    QByteArray copy;
    QByteArrayView b;
    if (uchar *mapped = file.size() > 0 ? file.map(0, file.size()) : nullptr) {
        b = QByteArrayView(reinterpret_cast<const char *>(mapped), file.size());
    } else {
        copy = file.readAll();
        b = copy;
    }
    auto number = [&b](int at, int bytes) {
        qint64 v = 0;
        for (int i = bytes - 1; i >= 0; --i)
            v = (v << 8) | uchar(b.at(at + i));
        return v;
    };
    if (b.size() < 32)
        throw AppError(u"فايل "_s + pathForMessage(workerPath) + u" جدول dBase نيست"_s);
    const qint64 count = number(4, 4), headerLength = number(8, 2);
    QList<InsuranceRows::Field> fields;
    for (int at = 32; at + 32 <= headerLength && at < b.size() && b.at(at) != 0x0D; at += 32) {
        const QByteArray name = b.sliced(at, std::min<qsizetype>(11, b.size() - at)).toByteArray().split('\0').first();
        fields.append({name, uchar(b.at(at + 16))});
    }
    const InsuranceRows rows(fields);
    const qint64 recordLength = number(10, 2);
    EmployeeRows out;
    out.reserve(count, 96);
    const char *data = b.constData();
    for (qint64 r = 0; r < count; ++r) {
        const qint64 at = headerLength + r * recordLength;
        if (at + recordLength > b.size())
            break;
        if (data[at] == '*')
            continue;
        rows.append(data + at, out);
    }
    return out;
}

namespace {

// The records an export went through, counted as it reads them.
class CountingDataSet : public DataSet {
public:
    explicit CountingDataSet(DataSet &inner) : m_inner(inner) {}
    QList<DataField> fields() const override { return m_inner.fields(); }
    bool first() override
    {
        m_rows = m_inner.first() ? 1 : 0;
        return m_rows == 1;
    }
    bool next() override
    {
        const bool more = m_inner.next();
        m_rows += more ? 1 : 0;
        return more;
    }
    QVariant value(int field) const override { return m_inner.value(field); }
    int rows() const { return m_rows; }

private:
    DataSet &m_inner;
    int m_rows = 0;
};

} // namespace

void showRecordWarning(const RecordOutcome &outcome)
{
    if (!outcome.warning.isEmpty())
        MessageDialog(outcome.warning, TMsgDlgType::mtWarning, mbOK, 0);
}

QString export_history(TDM &dm, const OutputFilter &filter, const QString &path)
{
    QVariantMap params;
    QSqlQuery q(dm.UniConnection1());
    TDM::run(q, HistoryStore::listSql(filter, params), params);
    QueryDataSet data(q);
    const QStringList titles{
        u"ID=رديف"_s,
        u"WRITTEN_AT=زمان"_s,
        u"SITE_CODE=کد کارگاه"_s,
        u"SITES=کارگاهها"_s,
        u"YM=سال و ماه"_s,
        u"KIND=نوع"_s,
        u"BANK_ID=کد بانک"_s,
        u"BANK_NAME=نام بانک"_s,
        u"PATH=مسير"_s,
        u"SIZE=اندازه"_s,
        u"SHA256=چکيده SHA-256"_s,
        u"EMPLOYEES=تعداد کارکنان"_s,
        u"INSURABLE=جمع مشمول"_s,
        u"EMPLOYEE_SHARE=سهم بيمه شده"_s,
        u"EMPLOYER_SHARE=سهم کارفرما"_s,
        u"UNEMPLOYMENT=بيمه بيکاري"_s,
        u"TOTAL=جمع پرداختي"_s,
        u"NOTES=تعداد يادداشت"_s,
    };
    // The export is itself on record, with the rows it holds, as soon as it is in place.
    CountingDataSet counted(data);
    const auto placed = [&](const QString &written) {
        showRecordWarning(OutputHistory(dm).recordFile(
            outputkind::exportFile, filter.site_code ? QString::number(*filter.site_code) : QString(), filter.ym,
            written, counted.rows()));
    };
    const QFileInfo info(path);
    return ExportDataSet2XLSX(counted, path.isEmpty() ? u"history.xlsx"_s : info.fileName(), u"سابقه"_s, titles, {},
                              path.isEmpty() ? QString() : info.absolutePath(), QString(), placed);
}
