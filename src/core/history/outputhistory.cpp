#include "history/outputhistory.h"

#include "data/apperror.h"
#include "data/messages.h"
#include "data/querydataset.h"
#include "data/tdm.h"
#include "dbase/dbftable.h"
#include "history/historystore.h"
#include "persian/stom.h"
#include "sheets/datasetexport.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>
#include <cmath>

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
    if (!insurance_no.isEmpty())
        return u"i:"_s + insurance_no;
    if (!national_code.isEmpty())
        return u"n:"_s + national_code;
    return u"m:"_s + name;
}

qint64 wholeRials(double amount)
{
    return std::llround(amount);
}

OutputHistory::OutputHistory(TDM &dm) : m_dm(dm) {}

QString OutputHistory::sha256(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

RecordOutcome OutputHistory::record(OutputRecord r, const QList<OutputEmployee> &employees, bool compare)
{
    RecordOutcome outcome;
    try {
        const QFileInfo info(r.path);
        r.path = info.absoluteFilePath();
        r.size = info.size();
        r.sha256 = sha256(r.path);
        if (r.sha256.isEmpty())
            throw AppError(u"فايل "_s + pathForMessage(r.path) + u" خوانده نشد"_s);
        r.written_at = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
        r.employees = employees.isEmpty() ? r.employees : int(employees.size());
        HistoryStore store(m_dm);
        if (compare) {
            if (const auto previous = store.latest(r.site_code, r.kind, r.ym, true)) {
                outcome.comparison =
                    MonthComparison::of(store.employees(previous->id), employees, r.kind, previous->ym, r.ym);
                r.notes += outcome.comparison.count();
            }
        }
        outcome.id = store.insert(r, employees);
    } catch (const AppError &e) {
        outcome.warning = u"فايل "_s + pathForMessage(r.path) + u" نوشته شد ولي در سابقه ثبت نشد : "_s + e.message();
    }
    return outcome;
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
    return MonthComparison::of(store.employees(before->id), store.employees(now->id), kind, before->ym, now->ym);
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

QList<OutputEmployee> OutputHistory::insuranceEmployees(const QString &workerPath)
{
    const QFileInfo info(workerPath);
    DbfTable table;
    table.open(info.absolutePath(), info.fileName(), true);
    const bool hasNational = table.hasField(u"PER_NATCOD"_s);
    QList<OutputEmployee> out;
    out.reserve(table.recordCount());
    for (int i = 0; i < table.recordCount(); ++i) {
        table.go(i);
        if (table.isDeleted())
            continue;
        OutputEmployee e;
        e.insurance_no = table.fieldText(u"DSW_ID1"_s).trimmed();
        e.national_code = hasNational ? table.fieldText(u"PER_NATCOD"_s).trimmed() : QString();
        e.name = (TStoM::dostowin(table.fieldText(u"DSW_FNAME"_s)).trimmed() + u' ' +
                  TStoM::dostowin(table.fieldText(u"DSW_LNAME"_s)).trimmed())
                     .trimmed();
        e.days = std::llround(table.fieldNumber(u"DSW_DD"_s));
        e.monthly_wage = std::llround(table.fieldNumber(u"DSW_MAH"_s));
        e.insurable = std::llround(table.fieldNumber(u"DSW_MASH"_s));
        out.append(e);
    }
    return out;
}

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
    const QFileInfo info(path);
    return ExportDataSet2XLSX(data, path.isEmpty() ? u"history.xlsx"_s : info.fileName(), u"سابقه"_s, titles, {},
                              path.isEmpty() ? QString() : info.absolutePath());
}
