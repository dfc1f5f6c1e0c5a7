#include "sheets/xls_dateformat.h"

bool isXlsDateFormat(int formatId, const QString &code, bool hasCode)
{
    if (!hasCode) {
        return (formatId >= 14 && formatId <= 22) || (formatId >= 27 && formatId <= 36) ||
               (formatId >= 45 && formatId <= 47) || (formatId >= 50 && formatId <= 58);
    }
    // Only the first section decides; text in quotes, escaped characters,
    // fill and width characters and bracketed parts (colours, locales,
    // conditions) are not format letters, except elapsed time such as [h].
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u';')
            break;
        if (c == u'"') {
            const qsizetype end = code.indexOf(u'"', i + 1);
            if (end < 0)
                break;
            i = end;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
        } else if (c == u'[') {
            const qsizetype end = code.indexOf(u']', i + 1);
            if (end < 0)
                break;
            const QString inside = code.mid(i + 1, end - i - 1).toLower();
            if (!inside.isEmpty() && inside.count(inside[0]) == inside.size() &&
                (inside[0] == u'h' || inside[0] == u'm' || inside[0] == u's'))
                return true;
            i = end;
        } else {
            const char16_t l = c.toLower().unicode();
            if (l == u'd' || l == u'm' || l == u'y' || l == u'h' || l == u's')
                return true;
        }
    }
    return false;
}
