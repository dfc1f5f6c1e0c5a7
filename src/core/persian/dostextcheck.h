#pragma once

#include <QString>

// What may stand in a text of the insurance file pair. Its texts reach the
// Organization as single bytes: the Persian ones through the Iran System code
// page, the rest through code page 1256. A character neither can hold would be
// written as "?", a control character would break the record for the portal,
// and an invisible format character (a direction mark, a joiner) is stored as
// a byte that the Iran System code page reads as a letter.

// Why the text cannot go into the pair as it stands, naming the first character
// at fault by its code ("U+202E") and kind; empty when it can.
QString dos_text_problem(const QString &text);

// Only the control characters (Tab, line feed, ESC, NUL and the like), for
// texts that never reach the pair but must stay on one line.
QString control_character_problem(const QString &text);
