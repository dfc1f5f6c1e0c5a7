#pragma once

#include <QString>

class QLineEdit;
class QToolButton;
class QWidget;

// Boxes the task forms share.

// A box with its "..." button at its side (lookup, browse, folder).
QWidget *withButton(QLineEdit *edit, QToolButton *button);

// A box for a whole number that takes the digits a Persian keyboard types as
// well as ASCII digits; the core reads them all as digits.
QLineEdit *numberBox();

// A box that holds a path: shown left to right inside the right-to-left form.
void makePathBox(QLineEdit *edit);
