/*
 * Turns the texts and numbers of a popup definition into column numbers, widths, a filter pattern
 * and a joined answer, with no state between calls. Widths, the search column and the
 * multiple-choice column are counted from the last column backwards.
 */
#include "popup/popupdefinition.h"

#include "data/tdm.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace popup {

// "50,80,120" for three columns gives 120, 80, 50; fractions are cut off.
QList<int> column_widths(const QString &text, int columnCount)
{
    const QStringList pieces = text.split(u',');
    if (pieces.size() != columnCount)
        return {};
    QList<int> widths(columnCount);
    for (int i = 0; i < pieces.size(); ++i) {
        if (!TDM::number_validate(pieces[i]))
            return {};
        // The first piece is the last column's width.
        widths[columnCount - 1 - i] = int(pieces[i].toDouble());
    }
    return widths;
}

int search_column(int columnCount, int default_search_column)
{
    // A default of 1 means the last column; one larger than the count ends at 0.
    return qMax(0, columnCount - default_search_column);
}

int multi_select_column(int columnCount, int default_column0)
{
    return columnCount - 1 - default_column0;
}

bool wants_persian(const QString &fieldName)
{
    // A case-sensitive search anywhere in the name: "first_name" matches, "NAME" does not.
    for (const QString &word : {u"descr"_s, u"شرح"_s, u"نام"_s, u"remark"_s, u"name"_s}) {
        if (fieldName.contains(word))
            return true;
    }
    return false;
}

QString like_pattern(const QString &typed)
{
    QString re = u"^.*"_s;
    // Typing "a%b." yields ^.*a.*b\..*$, the full stop escaped.
    for (const QChar c : typed) {
        if (c == u'%')
            re += u".*"_s;
        else if (c == u'_')
            re += u'.';
        else
            re += QRegularExpression::escape(QString(c));
    }
    return re + u".*$"_s;
}

QString join_values(const QStringList &texts)
{
    QString result;
    for (const QString &t : texts) {
        if (!result.isEmpty())
            result += u',';
        result += t;
    }
    return result;
}

} // namespace popup
