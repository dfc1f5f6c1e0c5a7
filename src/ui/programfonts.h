#pragma once

#include <QFont>

// The forms are drawn in Tahoma, registered by the report engine's registerTahoma().
#include "report/reportfonts.h"

// Tahoma at that size: the font every form, grid and dialog of the program uses.
QFont tahoma(int points, bool bold = false);

// Registers Tahoma and makes it the font of every window, dialog, grid and
// tooltip, so that no widget class falls back to the platform's own font.
void useTahomaEverywhere();
