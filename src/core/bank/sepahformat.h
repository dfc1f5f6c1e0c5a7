#pragma once

#include "bank/bankformat.h"

// sepah: account Z13, amount Z10 and "+1" a line, no header.
class SepahFormat : public BankFormat {
public:
    QString bankType() const override;

    void layout(const BankFileInput &in, BankText &out) const override;
    TextLayout textLayout(const BankRow &bank) const override;
};
