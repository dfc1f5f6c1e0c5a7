/*
 * Loads lookup definitions from the table popup and runs the statements stored in them. A caller
 * fetches a definition, then passes its popup_sql to run, which scans the text for parameters,
 * binds the values and hands the finished query to the list model. Definitions are read through
 * the shared query, while a lookup gets a query of its own that the model keeps.
 */
#include "data/popupstore.h"

#include "base/apperror.h"
#include "data/popuplist.h"
#include "data/tdm.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace {

// A single value 5 for ":a" and ":b" binds 5 and Null. A list must match the count exactly, but a
// statement without parameters accepts whatever param1 holds.
bool bind_parameters(QSqlQuery &query, const QStringList &parameters, const QVariant &param1)
{
    if (parameters.isEmpty())
        return true;
    QVariantList values;
    if (param1.typeId() == QMetaType::QVariantList) {
        values = param1.toList();
        if (values.size() != parameters.size())
            return false;
    } else {
        values << param1;
        while (values.size() < parameters.size())
            values << QVariant(); // parameters after the first stay Null
    }
    for (int i = 0; i < parameters.size(); ++i) {
        // Positional names are numbered from 1 and bind positions from 0, so "?2" goes to position
        // 1.
        if (parameters[i].startsWith(u'?'))
            query.bindValue(parameters[i].mid(1).toInt() - 1, values[i]);
        else
            query.bindValue(parameters[i], values[i]);
    }
    return true;
}

} // namespace

PopupStore::PopupStore(TDM &dm) : m_dm(dm) {}

std::optional<PopupDefinition> PopupStore::definition(const QString &field_name, const QString &form_name) const
{
    QSqlQuery &q = m_dm.common1();
    TDM::run(q,
             u"select field_name, form_name, popup_sql, default_column, window_height, window_width, auto_width,"
             " column_widths, form_caption, default_search_column from popup"
             " where field_name = :field_name and form_name = :form_name"_s,
             {{u"field_name"_s, field_name}, {u"form_name"_s, form_name}});
    if (!q.next()) {
        // Both ways out finish the shared query, so that it does not stay open on this select.
        q.finish();
        return std::nullopt;
    }
    // Every member is overwritten, so a null number arrives as 0 and not as the struct's initial
    // value.
    PopupDefinition d;
    d.field_name = q.value(0).toString();
    d.form_name = q.value(1).toString();
    d.popup_sql = q.value(2).toString();
    d.default_column = q.value(3).toInt();
    d.window_height = q.value(4).toInt();
    d.window_width = q.value(5).toInt();
    d.auto_width = q.value(6).toInt() != 0;
    d.column_widths = q.value(7).toString();
    d.form_caption = q.value(8).toString();
    d.default_search_column = q.value(9).toInt();
    q.finish();
    return d;
}

bool PopupStore::run(const QString &popup_sql, const QVariant &param1, PopupList &list) const
{
    const QStringList parameters = popup::statement_parameters(popup_sql);
    QSqlQuery query(m_dm.UniConnection1());
    if (!query.prepare(popup_sql))
        throw DbError(query.lastError().text());
    // Nothing touches the list until the statement has run, so it keeps its old rows on a refusal
    // or an error.
    if (!bind_parameters(query, parameters, param1))
        return false;
    if (!query.exec())
        throw DbError(query.lastError().text());
    list.setQuery(std::move(query));
    // The model fetches in portions and its row count covers just the fetched ones, hence the loop
    // to the end.
    while (list.canFetchMore())
        list.fetchMore();
    return true;
}

namespace popup {

// In "a = :x and b = ':y' and c = :x" the quoted part is skipped and the repeated name is listed
// once, giving ":x". Each "?" gets its own number: "?1", "?2".
QStringList statement_parameters(const QString &sql)
{
    QStringList params;
    int positional = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        // A doubled quote needs no special case: 'it''s' is read as two literals side by side. An
        // unclosed one ends the scan with the parameters found so far.
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? u']' : c;
            i = sql.indexOf(close, i + 1);
            if (i < 0)
                break;
        } else if (c == u'-' && sql.mid(i, 2) == u"--"_s) {
            i = sql.indexOf(u'\n', i);
            if (i < 0)
                break;
        } else if (c == u'/' && sql.mid(i, 2) == u"/*"_s) {
            i = sql.indexOf(u"*/"_s, i + 2);
            if (i < 0)
                break;
            // Steps onto the closing slash, which would otherwise be looked at again and could
            // seem to open a new comment before a "*".
            ++i;
        } else if (c == u'?') {
            params << u"?"_s + QString::number(++positional);
        } else if (c == u':' && i + 1 < sql.size() && (sql[i + 1].isLetter() || sql[i + 1] == u'_')) {
            qsizetype j = i + 1;
            while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == u'_'))
                ++j;
            const QString name = sql.mid(i, j - i);
            if (!params.contains(name))
                params << name;
            // The loop's own increment then lands on the first character after the name.
            i = j - 1;
        }
    }
    return params;
}

} // namespace popup
