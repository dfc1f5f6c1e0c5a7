#pragma once

#include "bank/bankformat.h"

// melli: a copy of the template table BMIPYROL.DBF of the program folder, one
// record per payment. The template's widths are checked before any file is chosen.
class MelliFormat : public BankFormat {
public:
    QString bankType() const override;
    QStringList bankFields() const override;
    BankCheck check(const BankFileInput &in) const override;
    QString proposedName(const BankFileInput &) const override;
    void layout(const BankFileInput &in, BankText &out) const override;
    bool writesFile() const override { return true; }
    void writeFile(const BankFileInput &in, const QString &path, const QString &password) const override;
    BankFileContents readBack(const QString &path, const BankRow &bank, const QString &password) const override;

    static QString templatePath();
};
