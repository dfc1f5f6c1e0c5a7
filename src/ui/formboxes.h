#pragma once

#include <QList>
#include <QString>
#include <functional>

class QHBoxLayout;
class QLabel;
class QPushButton;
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

// A box that only shows a setting kept elsewhere (the workbook settings, edited
// in the column mapping and insurance forms): read only and disabled.
QLineEdit *shownOnlyBox(QLineEdit *edit);

// A note on a form, in the notes' colour, wrapped.
QLabel *noteLabel(const QString &text);

// A task form's row of buttons: its actions first (on the right), then after a
// gap the ones that end it (help, close).
QHBoxLayout *buttonRow(const QList<QPushButton *> &actions, const QList<QPushButton *> &ends);

// Runs a form's command; an error it raises reaches the user as its own
// message in the message dialog (false then).
bool showingErrors(const std::function<void()> &command);

// Puts the focus in the box a failed check named, when the box can take it.
void focusBox(QWidget *box);

// A password box: shown as "*", with a button at its end that shows the text
// while it is held down. Its text is never stored.
QLineEdit *passwordBox();
