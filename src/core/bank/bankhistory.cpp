// The bank file just written, put on the office's record.

#include "bank/banktransfer.h"

#include "history/outputhistory.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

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
    r.total = wholeRials(list.amt_sum);
    QList<OutputEmployee> employees;
    employees.reserve(list.list.size());
    for (const PaymentRow &p : list.list) {
        OutputEmployee e;
        e.national_code = p.melli_code.trimmed();
        e.name = (p.f_name.trimmed() + u' ' + p.l_name.trimmed()).trimmed();
        e.account = p.acc_no.trimmed().isEmpty() ? p.kart_no.trimmed() : p.acc_no.trimmed();
        e.amount = wholeRials(p.amt);
        employees.append(e);
    }
    const RecordOutcome outcome = OutputHistory(m_dm).record(r, employees, true);
    monthNotes = outcome.comparison.lines();
    return outcome.warning;
}
