#pragma once

#include "bank/bankformat.h"

// mehr: a workbook of one sheet, .xls or .xlsx by the chosen name, under the
// form's workbook password when it holds one.
class MehrFormat : public BankFormat {
public:
    QString bankType() const override;
    QStringList bankFields() const override;
    BankCheck check(const BankFileInput &in) const override;
    QString proposedName(const BankFileInput &) const override;
    void layout(const BankFileInput &in, BankText &out) const override;
    bool writesFile() const override { return true; }
    void writeFile(const BankFileInput &in, const QString &path, const QString &password) const override;
    BankFileContents readBack(const QString &path, const BankRow &bank, const QString &password) const override;
};
