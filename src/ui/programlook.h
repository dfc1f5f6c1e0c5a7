#pragma once

#include <QString>

// The caption of the main window and of untitled message dialogs.
QString programCaption();

// Qt's own texts (the file and folder dialogs, the right-click menu of a box,
// standard buttons) in Persian: installs qtbase_fa.qm from the translations/
// folder inside programFolder, or else from Qt's own translations folder.
// Returns the file it loaded, or an empty text when neither has one.
QString loadQtTranslation(const QString &programFolder);

// Everything the program's look needs before its first window: the caption,
// right to left, Tahoma everywhere, and Qt's texts in Persian from beside the
// executable.
void setupProgramLook();
