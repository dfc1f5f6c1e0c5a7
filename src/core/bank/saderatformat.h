#pragma once

#include "bank/seriesformat.h"

// saderat: branch, batch code and series in the name and the header, 48-character lines.
class SaderatFormat : public SeriesFormat {
public:
    QString bankType() const override;
    QStringList bankFields() const override;
    BankCheck check(const BankFileInput &in) const override;
    QString proposedName(const BankFileInput &in) const override;
    void layout(const BankFileInput &in, BankText &out) const override;
    TextLayout textLayout(const BankRow &bank) const override;
};
