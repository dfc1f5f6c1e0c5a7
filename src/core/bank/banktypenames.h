#pragma once

#include <QString>
#include <QStringList>

// The bank transfer formats as the office knows them: each bank_type by its
// Persian bank name, and the bank fields by their captions in the bank editor.

// "mellat" gives "بانک ملت"; a type without a name of its own stays as it is.
QString bank_type_title(const QString &bankType);
// "code_daste" gives "کد دسته"; the column name for a field without a caption.
QString bank_field_title(const QString &field);
// The bank fields a type's format needs, from the format table; none for a
// type the program has no format for.
QStringList bank_type_needs(const QString &bankType);
