#pragma once

#include "bank/bankformat.h"

// mellat: a header of count and sum, then account Z10 and amount Z15 a line.
class MellatFormat : public BankFormat {
public:
    QString bankType() const override;

    void layout(const BankFileInput &in, BankText &out) const override;
    TextLayout textLayout(const BankRow &bank) const override;
};
