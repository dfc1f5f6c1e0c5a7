// payroll-cli bank-types: the bank transfer text formats and the bank fields each needs.

#include "bank/bankformat.h"
#include "command.h"

using namespace Qt::Literals::StringLiterals;

namespace {

int bankTypes(CliContext &)
{
    printRow({u"bank_type"_s, u"bank_fields"_s, u"series"_s});
    for (const BankFormat *f : bankFormats())
        printRow({f->bankType(), f->bankFields().join(u','), f->storesSeries() ? u"yes"_s : u"no"_s});
    return 0;
}

const CliCommandRegistration bankTypesCommand({u"bank-types"_s, u"bank-types"_s, false, bankTypes});

} // namespace
