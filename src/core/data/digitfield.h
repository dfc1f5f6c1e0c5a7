#pragma once

#include <QString>

// Identity and money fields (accounts, cards, the office's bank codes) as the
// files take them: ASCII digits only, after Persian and Arabic-Indic digits are
// folded and the blanks around them dropped. Anything else - a letter, a dash,
// an inner blank, a zero-width or direction mark, a line feed - would move
// money to the wrong account or split a record, so it is refused and shown.
namespace digitfield {

// Persian and Arabic-Indic digits as ASCII digits, spaces at both ends removed.
QString folded(const QString &text);
// Non-empty and nothing but 0 to 9.
bool isDigits(QStringView text);
// The text with every character that cannot be seen (controls, format
// characters, blanks other than the space) written as <U+200C>.
QString shown(const QString &text);

} // namespace digitfield
