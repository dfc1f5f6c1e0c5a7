#pragma once

#include <QSize>
#include <QString>

class QRect;
class QWidget;

// Top-level windows on small screens (1366x768, 1280x720 under a taskbar):
// a window opens at the size it was designed for or less, with its frame
// inside the screen's available area, and a window given a name comes back
// where the user last left it.

// Sizes `window` (before it is shown) to `designed`, cut to the available area
// of its screen, and centres it there; with a `name`, the place the user left
// it in last time, when that still fits, and the place is kept when it hides.
void fitToScreen(QWidget *window, QSize designed, const QString &name = {});

// `wanted` moved and cut so that it lies inside `available` (the frame's room
// taken off first).
QRect fittedRect(const QRect &wanted, const QRect &available);
