#pragma once

#include "insurance/insurancefile.h"

#include <QString>

class DbfTable;

// An edit of one value of an insurance file pair, as the viewer's grid makes
// it: the typed text goes through the same checks as the list's values and is
// written into its record at once.
class PairEditor {
public:
    explicit PairEditor(DbfTable &table);

    // The file field a column's field is stored in: the source of a decoded
    // field (a name read through the Iran System code page), else the field.
    static QString sourceField(const QString &field);
    static bool isDecoded(const QString &field) { return sourceField(field) != field; }
    // The text as it is stored: numbers and codes typed on a Persian keyboard
    // become ASCII digits; a text column keeps what was typed.
    static QString typedText(const InsuranceColumn &column, const QString &text);

    // Writes the text into the column's field of the record (0-based), a
    // decoded field converted to the Iran System code page, and posts it.
    // Returns why the value was refused (empty: written); a refused value is
    // not posted.
    QString setValue(int record, const InsuranceColumn &column, const QString &text) const;

private:
    DbfTable &m_table;
};
