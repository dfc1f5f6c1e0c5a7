#pragma once

#include "bank/seriesformat.h"

// refah_kart: records of 200 characters, a header, one per employee and a trailer without a line end.
class RefahKartFormat : public SeriesFormat {
public:
    QString bankType() const override;
    QStringList bankFields() const override;
    BankCheck check(const BankFileInput &in) const override;
    QString proposedName(const BankFileInput &in) const override;
    void layout(const BankFileInput &in, BankText &out) const override;
    TextLayout textLayout(const BankRow &bank) const override;
    bool writesCards() const override { return true; }
};
