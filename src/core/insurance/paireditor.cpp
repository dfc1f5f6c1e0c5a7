/*
 * Takes one typed value, turns its digits to ASCII where the column needs it, checks it against
 * the table's field definition and writes it into the chosen record. Column names pass through
 * sourceField first, since a decoded column is stored under its source's name. A refusal, at the
 * check or while storing, comes back as text; an empty string means the record was posted.
 */
#include "insurance/paireditor.h"

#include "base/apperror.h"
#include "data/tdm.h"
#include "dbase/dbftable.h"
#include "insurance/insurancechecks.h"
#include "persian/stom.h"

PairEditor::PairEditor(DbfTable &table) : m_table(table) {}

QString PairEditor::sourceField(const QString &field)
{
    for (const auto *list : {&worker_decoded_fields(), &header_decoded_fields()}) {
        for (const DecodedField &d : *list) {
            if (d.name == field)
                return d.source;
        }
    }
    // An unchanged name is how isDecoded recognises a plain field.
    return field;
}

QString PairEditor::typedText(const InsuranceColumn &column, const QString &text)
{
    return column.kind == InsuranceColumn::Kind::Text ? text : latinDigits(text);
}

QString PairEditor::setValue(int record, const InsuranceColumn &column, const QString &text) const
{
    const QString typed = typedText(column, text);
    const QString field = sourceField(column.field);
    QString reason;
    try {
        const QList<DbfTable::Field> fields = m_table.fields();
        const DbfTable::Field def = fields.at(m_table.fieldIndex(field));
        reason = value_problem(field.toUpper(), def, typed);
        if (!reason.isEmpty())
            return reason;
        m_table.go(record);
        // Converted only after the check, which sees the text as typed.
        const QString stored = isDecoded(column.field) ? TStoM::wintodos(typed) : typed;
        try {
            if (def.type == 'C')
                set_text_trimming_blanks(m_table, m_table.fieldIndex(field), stored);
            else
                m_table.setField(m_table.fieldIndex(field), stored.trimmed());
        } catch (const DbfFieldError &) {
            // Returning here skips post.
            return field_error_reason(def, stored);
        }
        m_table.post();
    } catch (const AppError &e) {
        reason = e.message();
    }
    return reason;
}
