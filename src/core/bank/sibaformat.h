#pragma once

#include "bank/seriesformat.h"

// siba: organisation code, branch and series; saderat's row lines.
class SibaFormat : public SeriesFormat {
public:
    QString bankType() const override;
    QStringList bankFields() const override;
    BankCheck check(const BankFileInput &in) const override;
    QString proposedName(const BankFileInput &in) const override;
    void layout(const BankFileInput &in, BankText &out) const override;
    TextLayout textLayout(const BankRow &bank) const override;
};
