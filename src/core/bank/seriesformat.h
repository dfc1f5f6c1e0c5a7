#pragma once

#include "bank/bankformat.h"

// The formats that number their files with the bank's series: they store the
// series box's value back in the bank definition once the file is in place.
class SeriesFormat : public BankFormat {
public:
    bool storesSeries() const override { return true; }

protected:
    // seq Z5, account Z13, amount Z15 and 15 zeros a line (saderat and siba).
    static void rowLines(const BankFileInput &in, BankText &out);
    // saderat's and siba's files as the read-back parses them: the header's
    // codes, then series, date, total, count and zeros; the row lines.
    static TextLayout seriesLayout(const QList<ReadField> &codes);
};
