// payroll-cli bank: the office's codes of each bank, as the bank editor keeps them.

#include "base/apperror.h"
#include "command.h"
#include "data/bankstore.h"
#include "data/messages.h"
#include "data/tdm.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QString text(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

void printBanks(const QList<BankRow> &rows)
{
    printRow({u"bank_id"_s, u"bank_name"_s, u"branch"_s, u"bank_file_seri"_s, u"sarparasti_code"_s, u"code_daste"_s,
              u"fasl"_s, u"codamal"_s, u"code_sazeman"_s, u"ac_no"_s, u"bank_type"_s});
    for (const BankRow &r : rows) {
        printRow({QString::number(r.bank_id), r.bank_name, r.branch, text(r.bank_file_seri), r.sarparasti_code,
                  r.code_daste, r.fasl, r.codamal, r.code_sazeman, r.ac_no, r.bank_type});
    }
}

// The series is a whole number; an empty one clears it.
QVariant series(const QString &value)
{
    const QString t = latinDigits(value).trimmed();
    if (t.isEmpty())
        return {};
    bool whole = false;
    const qint64 n = t.toLongLong(&whole);
    if (!whole || n < 0)
        throw AppError(u"سري فايل بايد عدد باشد : "_s + quotedValue(value));
    return n;
}

int set(QStringList &args)
{
    bool whole = false;
    const qint64 id = args.isEmpty() ? -1 : latinDigits(args.takeFirst()).toLongLong(&whole);
    std::optional<BankRow> row = whole ? BankStore(DM()).find(id) : std::nullopt;
    if (!row)
        throw AppError(u"بانکي با اين کد در ليست بانکها نيست"_s);
    auto option = [&args](const QString &name, QString &target) {
        if (args.contains(name))
            target = takeOption(args, name);
    };
    option(u"--branch"_s, row->branch);
    option(u"--sarparasti"_s, row->sarparasti_code);
    option(u"--daste"_s, row->code_daste);
    option(u"--fasl"_s, row->fasl);
    option(u"--codamal"_s, row->codamal);
    option(u"--sazeman"_s, row->code_sazeman);
    option(u"--account"_s, row->ac_no);
    if (args.contains(u"--series"_s))
        row->bank_file_seri = series(takeOption(args, u"--series"_s));
    if (!args.isEmpty())
        throw AppError(u"گزینه ناشناخته: "_s + quotedValue(args.join(u' ')));
    BankStore(DM()).update(*row);
    return 0;
}

int bank(CliContext &context)
{
    QStringList &args = context.args;
    const QString verb = args.isEmpty() ? QString() : args.takeFirst();
    if (verb == u"list"_s) {
        printBanks(BankStore(DM()).all());
        return 0;
    }
    if (verb == u"set"_s)
        return set(args);
    throw AppError(u"دستور bank يکي از list يا set است"_s);
}

const CliCommandRegistration
    bankCommand({u"bank"_s,
                 u"bank list | set ID [--branch X] [--series N] [--sarparasti X] [--daste X] [--fasl X] [--codamal X] "
                 u"[--sazeman X] [--account X]"_s,
                 true, bank});

} // namespace
