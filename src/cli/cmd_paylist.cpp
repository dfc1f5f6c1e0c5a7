// payroll-cli paylist: the payroll list or the payslips of one or several
// workshops as a PDF, or one PDF per employee.

#include "bank/paylist.h"
#include "base/apperror.h"
#include "cliinput.h"
#include "clireport.h"
#include "command.h"
#include "data/messages.h"
#include "data/stagedoutput.h"
#include "data/tdm.h"
#include "history/outputhistory.h"
#include "historyoptions.h"
#include "report/report.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace {

// One row of the payroll, for a file of its own.
std::shared_ptr<MemoryDataset> rowOf(const ReportDataset &all, int row)
{
    auto one = std::make_shared<MemoryDataset>(all.name(), all.fields());
    QVariantList values;
    for (int f = 0; f < int(all.fields().size()); ++f)
        values << all.value(row, f);
    one->appendRow(std::move(values));
    return one;
}

// The file names of the payslips, one per row: the personnel number where it
// is a plain name that no other row shares, else the row's place in the list
// (a workbook cell may hold anything, or nothing).
QStringList payslipNames(const ReportDataset &all)
{
    static const QRegularExpression plain(u"^[0-9A-Za-z_-]{1,40}$"_s);
    const int empField = all.fieldIndex(u"EMP_NO"_s);
    QStringList numbers;
    QHash<QString, int> uses;
    for (int row = 0; row < all.rowCount(); ++row) {
        const QString emp = empField < 0 ? QString() : all.value(row, empField).toString().trimmed();
        numbers << emp;
        ++uses[emp];
    }
    QStringList names;
    for (int row = 0; row < numbers.size(); ++row) {
        const QString &emp = numbers.at(row);
        const bool own = plain.match(emp).hasMatch() && uses.value(emp) == 1;
        names << (own ? emp
                      : u"row-%1"_s.arg(row + 1, 3, 10, QChar(u'0')) +
                            (plain.match(emp).hasMatch() ? u"-"_s + emp : QString()));
    }
    return names;
}

// One payslip file per row of the payroll in `folder`, all put in place together.
int splitPayslips(Report &report, const std::shared_ptr<MemoryDataset> &all, const QString &folder)
{
    if (all->rowCount() == 0)
        throw AppError(u"رديفي براي فيش حقوقي نيست"_s);
    const QStringList names = payslipNames(*all);
    if (!QDir().mkpath(folder))
        throw AppError(u"مسير ساخته نشد : "_s + pathForMessage(folder));
    StagedOutput output(folder);
    for (int row = 0; row < names.size(); ++row) {
        report.setDataset(rowOf(*all, row));
        report.prepare();
        report.exportPdf(output.stagingPath(names.at(row) + u".pdf"_s));
        warnOverflows(report);
    }
    output.commit();
    for (const QString &name : names)
        printRow({output.folder() + name + u".pdf"_s});
    return 0;
}

int paylist(CliContext &context)
{
    QStringList &args = context.args;
    const QString sites = takeSiteCodes(args);
    const QString ym = takeOption(args, u"--ym"_s);
    const QString kind = takeOption(args, u"--kind"_s);
    const QString pdf = takeOption(args, u"--pdf"_s);
    const QString split = takeOption(args, u"--split"_s);
    const QString passwordFile = takeOption(args, u"--password-file"_s);
    if (!args.isEmpty())
        throw AppError(u"گزینه ناشناخته: "_s + quotedValue(args.join(u' ')));
    if (kind != u"list"_s && kind != u"fish"_s)
        throw AppError(u"نوع گزارش بايد list يا fish باشد (--kind) : "_s + quotedValue(kind));
    if (pdf.isEmpty() == split.isEmpty())
        throw AppError(u"يکي از --pdf يا --split بايد داده شود"_s);
    if (!split.isEmpty() && kind != u"fish"_s)
        throw AppError(u"--split فقط براي فيش حقوقي (--kind fish) است"_s);

    PayList payList(DM());
    PayListSettings s = payList.load_settings(sites);
    if (!ym.isEmpty())
        s.ym = latinDigits(ym).remove(u'/');
    s.password = workbookPassword(passwordFile);
    if (payList.check(s) != BankBox::None)
        return 1;
    const std::shared_ptr<MemoryDataset> data = payList.fill_pay_list(s);
    Report report;
    report.loadTemplate(payList.templatePath(kind));
    report.setDataset(data);
    if (!split.isEmpty())
        return splitPayslips(report, data, split);
    report.exportPdf(pdf);
    warnOverflows(report);
    recordWritten(kind == u"list"_s ? outputkind::paylist : outputkind::payslips, sites, s.ym, pdf, data->rowCount(),
                  PayList::netTotal(*data));
    printRow({pdf, QString::number(report.pageCount()), QString::number(data->rowCount())});
    return 0;
}

const CliCommandRegistration paylistCommand(
    {u"paylist"_s,
     u"paylist --site CODES --ym YYYYMM --kind list|fish (--pdf FILE | --split DIR) [--password-file F]"_s, true,
     paylist, true, true});

} // namespace
