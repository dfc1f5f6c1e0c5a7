#pragma once

#include "bank/bankformat.h"

// eghtesade_novin: fields separated by a space, the company account in the header.
class EghtesadeNovinFormat : public BankFormat {
public:
    QString bankType() const override;
    QStringList bankFields() const override;
    BankCheck check(const BankFileInput &in) const override;
    void layout(const BankFileInput &in, BankText &out) const override;
    TextLayout textLayout(const BankRow &bank) const override;
};
