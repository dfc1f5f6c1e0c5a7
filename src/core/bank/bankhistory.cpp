// The bank file just written, put on the office's record.

#include "bank/banktransfer.h"

#include "history/outputhistory.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

// "first last", either alone when the other is blank.
QString fullName(QStringView first, QStringView last)
{
    first = first.trimmed();
    last = last.trimmed();
    if (first.isEmpty() || last.isEmpty())
        return (first.isEmpty() ? last : first).toString();
    QString name;
    name.reserve(first.size() + 1 + last.size());
    name.append(first).append(u' ').append(last);
    return name;
}

} // namespace

// A file of several workshops is recorded under the first (lowest) code with
// the others named beside it; its month is the month of the deposit date.
// Returns the warning of a failed record (the file stays in place).
QString BankTransfer::recordFile(const BankSettings &s, const BankRow &bank, const QString &date)
{
    const QList<qint64> codes = siteCodes(s.sites);
    OutputRecord r;
    r.site_code = codes.isEmpty() ? 0 : codes.first();
    if (codes.size() > 1) {
        QStringList texts;
        for (qint64 code : codes)
            texts << QString::number(code);
        r.sites = texts.join(u','); // the codes of the workshops the file pays
    }
    r.ym = date.left(6);
    r.kind = outputkind::bank;
    r.bank_id = bank.bank_id;
    r.bank_name = bank.bank_name;
    r.path = QFileInfo(lastFile).absoluteFilePath();
    r.total = list.amt_sum;
    QList<OutputEmployee> employees;
    employees.reserve(list.size());
    for (const PaymentRecord p : list) {
        OutputEmployee e;
        e.national_code = p.melli_code().trimmed().toString();
        e.name = fullName(p.f_name(), p.l_name());
        e.account = (p.acc_no().trimmed().isEmpty() ? p.kart_no() : p.acc_no()).trimmed().toString();
        e.amount = p.amt();
        employees.append(e);
    }
    const RecordOutcome outcome = OutputHistory(m_dm).record(r, employees, true);
    monthNotes = outcome.comparison.lines();
    return outcome.warning;
}
