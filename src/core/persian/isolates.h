#pragma once

#include <QString>

// Left-to-right values inside the program's Persian texts: the one place that
// wraps them, for messages, result lines and labels alike. Declared here for
// the modules below the data module; the rest reach them through data/messages.h.

// A path or another left-to-right value (a code, a file or field name, a number
// with separators) in a left-to-right isolate, so that the bidi algorithm does
// not jumble it with the Persian around it.
QString ltrIsolate(const QString &text);
// A quoted outside value (a cell text, a reader's complaint): cut to `maxChars`
// characters with an ellipsis and wrapped in a first-strong isolate, so neither
// its length nor its direction can bury the message.
// (data/messages.h, which declares these too, gives maxChars its default of 40.)
QString quotedValue(const QString &text, int maxChars);
// A file path for a message: native separators, in a left-to-right isolate.
QString pathForMessage(const QString &path);
