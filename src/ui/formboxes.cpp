#include "formboxes.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

QWidget *withButton(QLineEdit *edit, QToolButton *button)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit);
    button->setText(u"..."_s);
    button->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(button);
    return row;
}

QLineEdit *numberBox()
{
    auto *edit = new QLineEdit;
    // ASCII, Persian (U+06F0..) and Arabic-Indic (U+0660..) digits.
    static const QRegularExpression digits(u"[0-9\u06F0-\u06F9\u0660-\u0669]{0,9}"_s);
    edit->setValidator(new QRegularExpressionValidator(digits, edit));
    return edit;
}

void makePathBox(QLineEdit *edit)
{
    edit->setLayoutDirection(Qt::LeftToRight);
    edit->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
}
