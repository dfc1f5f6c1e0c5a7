#include "persian/isolates.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

QString ltrIsolate(const QString &text)
{
    return QChar(0x2066) + text + QChar(0x2069); // LRI ... PDI
}

QString quotedValue(const QString &text, int maxChars)
{
    QString shown = text;
    if (shown.size() > maxChars) {
        int cut = maxChars;
        if (shown.at(cut - 1).isHighSurrogate())
            --cut; // never split a character in two
        shown = shown.left(cut) + QChar(0x2026);
    }
    // Control characters (a tab or line break inside a cell) would break the
    // message's own lines: each is shown as a visible symbol instead.
    for (QChar &c : shown) {
        if (c.unicode() < 0x20)
            c = QChar(0x2400 + c.unicode());
        else if (c.unicode() >= 0x2066 && c.unicode() <= 0x2069)
            c = QChar(0xFFFD); // an isolate of its own would unbalance ours
    }
    return QChar(0x2068) + shown + QChar(0x2069); // FSI ... PDI
}

QString pathForMessage(const QString &path)
{
    return ltrIsolate(QDir::toNativeSeparators(path));
}
