// The table of the bank transfer formats.

#include "bank/bankformat.h"
#include "bank/eghtesadenovinformat.h"
#include "bank/mehrformat.h"
#include "bank/mellatbonformat.h"
#include "bank/mellatformat.h"
#include "bank/mellatgorohiformat.h"
#include "bank/melliformat.h"
#include "bank/refahformat.h"
#include "bank/refahkartformat.h"
#include "bank/saderatformat.h"
#include "bank/sepahformat.h"
#include "bank/sibaformat.h"
#include "bank/tejaratformat.h"
#include "base/apperror.h"
#include "data/messages.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

// The formats are function statics, built on the first call and alive until the program ends, so
// the pointers in the table stay valid and callers must not delete them.
const QList<const BankFormat *> &bankFormats()
{
    static const SaderatFormat saderat;
    static const SibaFormat siba;
    static const RefahKartFormat refahKart;
    static const RefahFormat refah;
    static const SepahFormat sepah;
    static const MellatFormat mellat;
    static const MellatGorohiFormat mellatGorohi;
    static const TejaratFormat tejarat;
    static const MellatBonFormat mellatBon;
    static const AtmMellatFormat atmMellat;
    static const EghtesadeNovinFormat eghtesadeNovin;
    static const MelliFormat melli;
    static const MehrFormat mehr;
    // A new format needs both its static object above and an entry here; without the entry
    // bankFormat cannot find it.
    static const QList<const BankFormat *> table{&saderat,        &siba,         &refahKart, &refah,     &sepah,
                                                 &mellat,         &mellatGorohi, &tejarat,   &mellatBon, &atmMellat,
                                                 &eghtesadeNovin, &melli,        &mehr};
    return table;
}

// Serves formats that describe their file through textLayout, whose default is an empty layout.
// The password plays no part here.
BankFileContents BankFormat::readBack(const QString &path, const BankRow &bank, const QString &) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(u"فايل "_s + pathForMessage(path) + u" خوانده نشد : "_s + file.errorString());
    // Read at its size in one piece: readAll would grow a buffer to twice the file.
    QByteArray bytes(file.size(), Qt::Uninitialized);
    // The buffer starts uninitialized, so a short read must be an error: otherwise leftover memory
    // would be parsed as payments.
    if (file.read(bytes.data(), bytes.size()) != bytes.size())
        throw AppError(u"فايل "_s + pathForMessage(path) + u" خوانده نشد : "_s + file.errorString());
    return readTextFile(textLayout(bank), bytes);
}

// Returns the first format whose type matches exactly, case and spaces included, or null for an
// unknown type, which callers must test for.
const BankFormat *bankFormat(const QString &bankType)
{
    for (const BankFormat *f : bankFormats()) {
        if (f->bankType() == bankType)
            return f;
    }
    return nullptr;
}
