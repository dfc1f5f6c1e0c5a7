#pragma once

#include "bank/bankfilereader.h"
#include "data/bankstore.h"

#include <QList>
#include <QString>
#include <QStringList>

class BankText;
class PaymentList;

// What a format writes from: the payment list, the chosen bank's definition,
// the series box's text and the deposit date (Jalali yyyymmdd).
struct BankFileInput {
    const PaymentList &list;
    BankRow bank;
    QString series;
    QString yyyymmdd;
};

// A check of the bank definition or the series that failed, before any file is chosen.
struct BankCheck {
    QString message; // empty: passed
    bool focusSeries = false;
};

// One bank transfer text format, found by its bank_type. A format says what
// differs between banks: the bank fields it needs and their checks, the file
// name it proposes, its layout, and whether it numbers its files with the
// bank's series. Choosing and writing the file is shared (BankFileWriter).
class BankFormat {
public:
    virtual ~BankFormat() = default;
    virtual QString bankType() const = 0;
    // Columns of the bank definition the format reads.
    virtual QStringList bankFields() const { return {}; }
    virtual bool storesSeries() const { return false; }
    // mellat_gorohi's files begin with the UTF-8 byte-order mark.
    virtual bool byteOrderMark() const { return false; }
    virtual BankCheck check(const BankFileInput &) const { return {}; }
    virtual QString proposedName(const BankFileInput &) const { return {}; }
    virtual void layout(const BankFileInput &in, BankText &out) const = 0;
    // The dBase and workbook formats write their file themselves, at the
    // staging path, under the workbook password when there is one; their
    // layout only checks the values against their fields.
    virtual bool writesFile() const { return false; }
    virtual void writeFile(const BankFileInput &, const QString &, const QString &) const {}
    // Whether the file carries the employees' card numbers (checked only then).
    virtual bool writesCards() const { return false; }

    // How a text file of this format is parsed back, by position, from the
    // bank's own codes (whose lengths fix some widths).
    virtual TextLayout textLayout(const BankRow &) const { return {}; }
    // A file of this format read back with its own layout, independently of
    // the code that wrote it. Errors: AppError when the file cannot be read.
    virtual BankFileContents readBack(const QString &path, const BankRow &bank, const QString &password) const;
};

// Every format, in one table by bank_type (compared exactly).
const QList<const BankFormat *> &bankFormats();
const BankFormat *bankFormat(const QString &bankType);
