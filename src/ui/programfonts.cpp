#include "programfonts.h"

#include "report/reportfonts.h"

#include <QApplication>
#include <QToolTip>

using namespace Qt::Literals::StringLiterals;

QFont tahoma(int points, bool bold)
{
    QFont f(u"Tahoma"_s);
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}

void useTahomaEverywhere()
{
    registerTahoma();
    // Setting the application font also drops the per-class fonts the platform
    // theme set (message boxes, menus, headers), which would name other families.
    QApplication::setFont(tahoma(8));
    QToolTip::setFont(tahoma(8));
}
