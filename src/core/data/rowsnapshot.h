#pragma once

#include "base/apperror.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class TDM;

// A save refused because the row changed in the database since the editor
// read it: another tab or payroll-cli stored a new value in a column the user
// changed too, or deleted the row. Nothing was written.
class EditConflict : public AppError {
public:
    EditConflict(const QString &message, const QStringList &columns, bool deleted)
        : AppError(message), m_columns(columns), m_deleted(deleted)
    {
    }
    const QStringList &columns() const { return m_columns; } // by column name, in the editor's order
    bool deleted() const { return m_deleted; }

private:
    QStringList m_columns;
    bool m_deleted;
};

// One row as an editor loaded it: its key and the columns the editor edits,
// in the editor's order, with their values; and the save that starts from it: only the columns the user changed are
// written, and only while each of them still holds the loaded value, so that
// what another tab stored meanwhile is never written over with stale text.
class RowSnapshot {
public:
    RowSnapshot(const QString &table, const QString &keyColumn, const QVariant &key, const QStringList &columns,
                const QVariantMap &loaded);

    // The columns (of the editor's) whose value in `edited` differs from the loaded one. An
    // empty text and null are the same value: an empty box stores null.
    QStringList changedColumns(const QVariantMap &edited) const;

    // In one transaction: re-reads the row, refuses with EditConflict when it
    // is gone or when a changed column holds a value neither loaded nor
    // typed, and otherwise writes the changed columns alone. `rowName` names the
    // row in the message ("کارگاه 5"), `caption` a column by its box's label.
    void saveChanges(TDM &dm, const QVariantMap &edited, const QString &rowName,
                     const std::function<QString(const QString &)> &caption) const;

    static bool sameValue(const QVariant &a, const QVariant &b);

private:
    QString m_table, m_keyColumn;
    QVariant m_key;
    QStringList m_columns;
    QVariantMap m_loaded;
};
