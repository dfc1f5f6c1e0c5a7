#pragma once

#include "bank/bankformat.h"

// refah: account Z7 and amount Z12 a line, no header.
class RefahFormat : public BankFormat {
public:
    QString bankType() const override;

    void layout(const BankFileInput &in, BankText &out) const override;
    TextLayout textLayout(const BankRow &bank) const override;
};
