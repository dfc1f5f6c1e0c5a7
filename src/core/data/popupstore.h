#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class PopupList;
class TDM;

// A row of `popup`: what the lookup dialog lists for one field of one form.
struct PopupDefinition {
    QString field_name;
    QString form_name;
    QString popup_sql;
    int default_column = 1; // 1-based field whose value is returned
    int window_height = 0;
    int window_width = 0;
    bool auto_width = true;
    QString column_widths;
    QString form_caption;
    int default_search_column = 1; // counted from the last column
};

// Every statement of the lookup: its definitions in the table popup, and the
// statement a definition stores, run with the caller's values bound.
class PopupStore {
public:
    explicit PopupStore(TDM &dm);

    // The definition of field_name/form_name, read through the shared query
    // common1; nullopt when there is none.
    std::optional<PopupDefinition> definition(const QString &field_name, const QString &form_name) const;

    // Runs a stored statement into `list`. param1 is bound to its parameters:
    // a list gives one value per parameter, a single value goes to the first
    // parameter (the rest stay Null). False, and `list` untouched, when a
    // list's count differs from the parameter count; DbError when the
    // statement fails.
    bool run(const QString &popup_sql, const QVariant &param1, PopupList &list) const;

private:
    TDM &m_dm;
};

namespace popup {

// The parameters of a statement, in order of first appearance: named ones by
// name (":name"), positional ones as "?". Literals and comments are skipped.
QStringList statement_parameters(const QString &sql);

} // namespace popup
