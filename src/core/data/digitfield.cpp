/*
 * Folds, tests and displays the text of digit fields. isDigits() accepts ASCII digits alone, so
 * text is folded before it is tested, while shown() takes the original text to make hidden
 * characters readable in a message.
 */
#include "data/digitfield.h"

#include "data/tdm.h"

using namespace Qt::Literals::StringLiterals;

namespace digitfield {

namespace {

bool visible(QChar c)
{
    // The ordinary space is in Separator_Space too, so it must pass before the switch refuses that
    // category.
    if (c == u' ')
        return true;
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_NotAssigned:
    case QChar::Other_PrivateUse:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
        return false;
    default:
        return true;
    }
}

} // namespace

QString folded(const QString &text)
{
    const QString digits = latinDigits(text);
    qsizetype begin = 0, end = digits.size();
    // Only U+0020 is dropped here; a tab or a no-break space is not, and isDigits() refuses it.
    while (begin < end && digits.at(begin) == u' ')
        ++begin;
    while (end > begin && digits.at(end - 1) == u' ')
        --end;
    return digits.mid(begin, end - begin);
}

bool isDigits(QStringView text)
{
    // Empty text is no number, so a caller that allows an empty field must test for it first.
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

QString shown(const QString &text)
{
    QString out;
    // toUcs4() joins surrogate pairs, so a character above U+FFFF is judged and written as one
    // code.
    for (const char32_t u : text.toUcs4()) {
        const bool plain = u <= 0xFFFF ? visible(QChar(char16_t(u))) : QChar::category(u) != QChar::Other_NotAssigned;
        // A tab is written as <U+0009>, its hex code padded to four digits.
        if (plain)
            out += QString::fromUcs4(&u, 1);
        else
            out += u"<U+%1>"_s.arg(QString::number(uint(u), 16).toUpper().rightJustified(4, u'0'));
    }
    return out;
}

} // namespace digitfield
