#pragma once

#include "bank/bankformat.h"

// tejarat: a header of sum and date, then account, amount and date a line.
class TejaratFormat : public BankFormat {
public:
    QString bankType() const override;

    void layout(const BankFileInput &in, BankText &out) const override;
    TextLayout textLayout(const BankRow &bank) const override;
};
