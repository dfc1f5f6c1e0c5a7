#pragma once

#include "data/popupstore.h"

#include <QList>
#include <QString>
#include <QStringList>

// The rules of the lookup dialog that need no widget.
namespace popup {

// The widths of column_widths in column order, or empty when the text does not
// apply (a piece that is no number, or a count other than columnCount). The
// text lists the widths from the last column backwards.
QList<int> column_widths(const QString &column_widths, int columnCount);

// The column the search box filters at first: columnCount - default_search_column, at least 0.
int search_column(int columnCount, int default_search_column);

// The grid column whose texts multiple choice returns: counted from the last one.
int multi_select_column(int columnCount, int default_column0);

// Whether clicking the header of that field switches to the Persian keyboard.
bool wants_persian(const QString &fieldName);

// "%" + typed text + "%" as a regular expression for the "like" filter: % any
// run of characters, _ any one character, the rest literal.
QString like_pattern(const QString &typed);

// Comma-joined texts for multiple choice, without a comma at either end.
QString join_values(const QStringList &texts);

} // namespace popup
