#pragma once

#include "bank/bankformat.h"

#include <QString>

class PaymentList;
class TDM;

// The output-file steps every bank text format shares: the checks of the bank
// definition, the whole text built and checked before any file is touched, the
// file chosen (or given), the overwrite question, the file built beside the
// chosen one and put in place whole, the series stored only then, and the
// success message.
class BankFileWriter {
public:
    explicit BankFileWriter(TDM &dm);

    // `chosenPath` empty: the save dialog asks, proposing the format's name.
    // True only when the file is in place. `seriesFailed` tells a failed
    // series check (the form focuses its series box).
    bool write(const BankFormat &format, const BankFileInput &in, const QString &chosenPath,
               bool *seriesFailed = nullptr);

    // The success message: the note of the employees left out, then the read-back line.
    static QString successMessage(const PaymentList &list, const QString &readBack);
    // "read back: N payments, total T".
    static QString readBackText(qsizetype payments, qint64 total);

    QString writtenPath;      // the file of the last successful write
    QString readBackLine;     // what the last file read back as
    QString workbookPassword; // the open password of a workbook format (the form's password box)

private:
    TDM &m_dm;

    QString chooseFile(const BankFormat &format, const BankFileInput &in, const QString &chosenPath) const;
    bool putInPlace(const BankFormat &format, const BankFileInput &in, QByteArray bytes, const QString &path,
                    QString &message);
    void storeSeries(const BankFileInput &in) const;
};
