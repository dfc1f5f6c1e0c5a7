// The bank file just written, put on the office's record.

#include "bank/banktransfer.h"

#include "history/outputhistory.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

// "first last", either alone when the other is blank.
void addName(EmployeeRows &rows, QStringView first, QStringView last)
{
    first = first.trimmed();
    last = last.trimmed();
    if (first.isEmpty() || last.isEmpty())
        rows.text(first.isEmpty() ? last : first);
    else
        rows.text(first).text(u" ").text(last);
    rows.next();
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
    // Taken from the list's own texts, value by value: no string is made for a row.
    EmployeeRows employees;
    employees.reserve(list.size(), 96);
    for (const PaymentRecord p : list) {
        employees.next().text(p.melli_code().trimmed()).next(); // no insurance number in a bank file
        addName(employees, p.f_name(), p.l_name());
        employees.number(0).next().number(0).next().number(0).next();
        employees.text((p.acc_no().trimmed().isEmpty() ? p.kart_no() : p.acc_no()).trimmed()).next();
        employees.number(p.amt()).next();
    }
    const RecordOutcome outcome = OutputHistory(m_dm).record(r, employees, true);
    monthNotes = outcome.comparison.lines();
    return outcome.warning;
}
