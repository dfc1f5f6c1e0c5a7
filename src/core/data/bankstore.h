#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class TDM;

// One bank the program supports, a row of the table bank. The office fills in
// its own codes; the name and the file format come with the database.
struct BankRow {
    qint64 bank_id = 0;
    QString bank_name, branch;
    QVariant bank_file_seri; // whole number or null
    QString sarparasti_code, code_daste, fasl, codamal, code_sazeman, ac_no, bank_type;
};

// Every statement on the table bank.
class BankStore {
public:
    explicit BankStore(TDM &dm);
    QList<BankRow> all() const; // in order of bank_id
    std::optional<BankRow> find(qint64 bankId) const;
    // Writes the office's codes of a bank (branch to ac_no); the name and the
    // file format are never changed. The codes are stored folded to ASCII
    // digits. Errors: AppError naming every code that holds anything but digits.
    void update(const BankRow &row) const;
    // The editor's save of a bank it loaded as `loaded`: the codes checked as
    // update() does, then only those the user changed written, and only while
    // the database still holds the loaded value in each; otherwise
    // EditConflict names them and nothing is written. Codes changed elsewhere
    // that the user left alone keep what was stored there.
    void saveChanges(const BankRow &loaded, const BankRow &edited) const;
    // The label of a code's box in the bank editor ("کد شعبه").
    static QString codeCaption(const QString &column);

    // The office's codes a bank definition holds, in the editor's order.
    static const QStringList &codeColumns();
    // The code of a column, by name (nullptr for a column that is no code).
    static QString *bankCode(BankRow &bank, const QString &column);
    // The Persian name of a code column, with the column's own name.
    static QString codeName(const QString &column);
    // Folds the codes `columns` in place; the lines naming every code that
    // holds anything but digits (an empty code passes: the formats ask for it).
    static QStringList checkCodes(BankRow &bank, const QStringList &columns);

private:
    TDM &m_dm;
};
