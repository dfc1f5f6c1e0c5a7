#pragma once

#include "bank/bankformat.h"

// mellat_bon: fields separated by a space, no padding, the account trimmed.
class MellatBonFormat : public BankFormat {
public:
    QString bankType() const override;
    void layout(const BankFileInput &in, BankText &out) const override;
    TextLayout textLayout(const BankRow &bank) const override;

protected:
    virtual QStringView account(QStringView acc_no) const { return acc_no.trimmed(); }
};

// ATM_mellat: the mellat_bon layout with the account as read.
class AtmMellatFormat : public MellatBonFormat {
public:
    QString bankType() const override;

protected:
    QStringView account(QStringView acc_no) const override { return acc_no; }
};
