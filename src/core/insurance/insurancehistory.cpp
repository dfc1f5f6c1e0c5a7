// The insurance pair just written, put on the office's record.

#include "insurance/insurancelist.h"

#include "base/apperror.h"
#include "history/outputhistory.h"

using namespace Qt::Literals::StringLiterals;

// Both files of the pair are recorded; the employee table carries the rows and
// the comparison with the last recorded month. Returns the warning of a
// failed record (the pair stays in place whatever it says).
QString InsuranceList::recordPair(const InsuranceSettings &s)
{
    OutputHistory history(m_dm);
    OutputRecord r;
    r.site_code = s.site_code.toLongLong();
    r.ym = s.ym;
    r.kind = outputkind::insurance;
    r.path = lastWorkerPath;
    r.insurable = wholeRials(lastResult.insurable);
    r.employee_share = wholeRials(lastResult.employeeShare);
    r.employer_share = wholeRials(lastResult.employerShare);
    r.unemployment = wholeRials(lastResult.unemployment);
    r.employees = lastResult.employees;
    r.notes = lastResult.warnings.records(); // records needing review
    QList<OutputEmployee> employees;
    QString warning;
    try {
        employees = OutputHistory::insuranceEmployees(lastWorkerPath);
    } catch (const AppError &e) {
        warning = u"رديفهاي ليست بيمه براي مقايسه ماه بعد ثبت نشد : "_s + e.message();
    }
    RecordOutcome worker = history.record(r, employees, warning.isEmpty());
    lastResult.monthNotes = worker.comparison.lines();
    r.kind = outputkind::insuranceHeader;
    r.path = lastHeaderPath;
    r.notes = 0;
    const RecordOutcome header = history.record(r, {});
    QStringList warnings{warning, worker.warning, header.warning};
    warnings.removeAll(QString());
    return warnings.join(u"\r\n"_s);
}
