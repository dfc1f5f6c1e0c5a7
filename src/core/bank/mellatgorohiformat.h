#pragma once

#include "bank/bankformat.h"

// mellat_gorohi: mellat's lines padded to 72 characters, the file beginning with a byte-order mark.
class MellatGorohiFormat : public BankFormat {
public:
    QString bankType() const override;
    bool byteOrderMark() const override { return true; }
    void layout(const BankFileInput &in, BankText &out) const override;
    TextLayout textLayout(const BankRow &bank) const override;
};
