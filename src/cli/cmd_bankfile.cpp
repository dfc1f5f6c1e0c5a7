// payroll-cli bank-file: the bank transfer file of one or several workshops.

#include "bank/bankformat.h"
#include "bank/banktext.h"
#include "bank/banktransfer.h"
#include "base/apperror.h"
#include "cliinput.h"
#include "command.h"
#include "data/bankstore.h"
#include "data/messages.h"
#include "data/sitestore.h"
#include "data/tdm.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The dBase and workbook formats are not made here: the run would end without a word.
void checkFormat(const QString &bankId)
{
    const std::optional<BankRow> bank = BankStore(DM()).find(bankId.toLongLong());
    if (bank && !bankFormat(bank->bank_type))
        throw AppError(u"فايل بانک از نوع "_s + quotedValue(bank->bank_type) + u" در اين نسخه تهيه نمي شود"_s);
}

int bankFile(CliContext &context)
{
    QStringList &args = context.args;
    const QString sites = takeSiteCodes(args);
    BankTransfer transfer(DM());
    BankSettings s = transfer.load_settings(sites);
    if (args.contains(u"--bank"_s)) {
        s.bank_id = wholeNumberOption(takeOption(args, u"--bank"_s), u"--bank"_s);
        s.series = transfer.seriesOf(s.bank_id);
    }
    if (args.contains(u"--series"_s))
        s.series = wholeNumberOption(takeOption(args, u"--series"_s), u"--series"_s);
    if (args.contains(u"--date"_s))
        s.date = takeOption(args, u"--date"_s);
    if (!s.date.isEmpty())
        BankTransfer::depositDate(s.date); // refused before anything is read
    s.out = takeOption(args, u"--out"_s);
    const QString passwordFile = takeOption(args, u"--password-file"_s);
    if (!args.isEmpty())
        throw AppError(u"گزینه ناشناخته: "_s + quotedValue(args.join(u' ')));
    checkFormat(s.bank_id);
    s.password = workbookPassword(passwordFile);
    if (!transfer.generate(s))
        return 1;
    printRow({transfer.lastFile, QString::number(transfer.list.cnt), BankText::amount(transfer.list.amt_sum)});
    for (const QString &line : transfer.monthNotes)
        printOut(line);
    printOut(transfer.readBack);
    return 0;
}

const CliCommandRegistration bankFileCommand(
    {u"bank-file"_s,
     u"bank-file --site CODES --bank ID --out FILE|FOLDER [--series N] [--date YYYY/MM/DD] [--password-file F] [--yes]"_s,
     true, bankFile, true});

} // namespace
