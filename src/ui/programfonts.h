#pragma once

#include <QFont>

// The forms are drawn in Tahoma. Where the system lacks it, Debian's fonts-wine
// ships one outside the fontconfig path; this registers it with the application.
void registerTahoma();

// Tahoma at that size: the font every form, grid and dialog of the program uses.
QFont tahoma(int points, bool bold = false);

// Registers Tahoma and makes it the font of every window, dialog, grid and
// tooltip, so that no widget class falls back to the platform's own font.
void useTahomaEverywhere();
