// payroll-cli bank-check: any file of a bank's type read by the format's own
// layout, with its figures and every fault found.

#include "bank/bankfilereader.h"
#include "bank/bankformat.h"
#include "base/apperror.h"
#include "cliinput.h"
#include "command.h"
#include "data/bankstore.h"
#include "data/messages.h"
#include "data/tdm.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kUsage = u"bank-check FILE --bank ID [--password-file F]"_s;

// Usage errors end with 2, apart from a file that is not consistent (1).
int usageError(const QString &message)
{
    printErr(message);
    printErr(u"usage: payroll-cli "_s + kUsage);
    return 2;
}

int bankCheck(CliContext &context)
{
    QStringList &args = context.args;
    QString bankId, passwordFile;
    try {
        bankId = takeOption(args, u"--bank"_s);
        passwordFile = takeOption(args, u"--password-file"_s);
    } catch (const AppError &e) {
        return usageError(e.message());
    }
    if (args.size() != 1 || bankId.isEmpty())
        return usageError(u"فايل و --bank بايد داده شوند"_s);
    bool whole = false;
    const qint64 id = latinDigits(bankId).trimmed().toLongLong(&whole);
    const std::optional<BankRow> bank = whole ? BankStore(DM()).find(id) : std::nullopt;
    if (!bank)
        return usageError(u"بانکي با اين کد در ليست بانکها نيست : "_s + quotedValue(bankId));
    const BankFormat *format = bankFormat(bank->bank_type);
    if (!format)
        return usageError(u"نوع فايل بانک شناخته نيست : "_s + quotedValue(bank->bank_type));
    const QString file = args.first();
    if (!QFileInfo(file).isFile())
        return usageError(u"فايل وجود ندارد : "_s + pathForMessage(file));
    const QString password = passwordFile.isEmpty() ? QString() : workbookPassword(passwordFile);

    const BankFileContents contents = format->readBack(file, *bank, password);
    printRow({u"payments"_s, QString::number(contents.payments.size())});
    printRow({u"total"_s, QString::number(contents.total)});
    if (contents.headerCount)
        printRow({u"header payments"_s, QString::number(*contents.headerCount)});
    if (contents.headerTotal)
        printRow({u"header total"_s, QString::number(*contents.headerTotal)});
    for (const QString &p : contents.problems)
        printRow({p});
    return contents.problems.isEmpty() ? 0 : 1;
}

const CliCommandRegistration bankCheckCommand({u"bank-check"_s, kUsage, true, bankCheck});

} // namespace
