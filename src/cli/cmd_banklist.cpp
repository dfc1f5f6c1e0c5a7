// payroll-cli bank-list: the printed list of the payments of a bank file, as a PDF.

#include "bank/banklistreport.h"
#include "bank/banktext.h"
#include "base/apperror.h"
#include "cliinput.h"
#include "clireport.h"
#include "command.h"
#include "data/messages.h"
#include "data/tdm.h"
#include "history/outputhistory.h"
#include "historyoptions.h"
#include "persian/stom.h"
#include "report/report.h"

using namespace Qt::Literals::StringLiterals;

namespace {

int bankList(CliContext &context)
{
    QStringList &args = context.args;
    const QString sites = takeSiteCodes(args);
    BankTransfer transfer(DM());
    BankSettings s = transfer.load_settings(sites);
    if (args.contains(u"--bank"_s))
        s.bank_id = wholeNumberOption(takeOption(args, u"--bank"_s), u"--bank"_s);
    const QString pdf = takeOption(args, u"--pdf"_s);
    const QString passwordFile = takeOption(args, u"--password-file"_s);
    if (!args.isEmpty())
        throw AppError(u"گزینه ناشناخته: "_s + quotedValue(args.join(u' ')));
    if (pdf.isEmpty())
        throw AppError(u"فايل PDF بايد داده شود (--pdf)"_s);
    s.password = workbookPassword(passwordFile);

    PaymentList list;
    if (!bank_list_data(transfer, s, list))
        return 1;
    Report report;
    report.loadTemplate(bank_list_template(DM()));
    report.setDataset(bank_list_dataset(list, DM()));
    report.exportPdf(pdf);
    warnOverflows(report);
    // The bank list names no month: it is recorded under the month it is printed in.
    recordWritten(outputkind::banklist, sites, TStoM::curdate().left(6), pdf, list.cnt, wholeRials(list.amt_sum));
    printRow({pdf, QString::number(report.pageCount()), QString::number(list.cnt), BankText::amount(list.amt_sum)});
    return 0;
}

const CliCommandRegistration bankListCommand({u"bank-list"_s,
                                              u"bank-list --site CODES --bank ID --pdf FILE [--password-file F]"_s,
                                              true, bankList, true, true});

} // namespace
