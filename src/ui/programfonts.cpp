#include "programfonts.h"

#include <QApplication>
#include <QDirIterator>
#include <QFontDatabase>
#include <QToolTip>

using namespace Qt::Literals::StringLiterals;

void registerTahoma()
{
    if (QFontDatabase::families().contains(u"Tahoma"_s))
        return;
    for (const QString &folder : {u"/usr/share/fonts"_s, u"/usr/share/wine/fonts"_s}) {
        QDirIterator it(folder, {u"tahoma.ttf"_s, u"tahomabd.ttf"_s}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            QFontDatabase::addApplicationFont(it.next());
    }
}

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
