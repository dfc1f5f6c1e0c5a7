#pragma once

#include <QList>
#include <QString>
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
    // file format are never changed.
    void update(const BankRow &row) const;

private:
    TDM &m_dm;
};
