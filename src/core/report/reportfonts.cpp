#include "report/reportfonts.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QtMath>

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

QFont reportFont(const QString &family, double points, bool bold)
{
    QFont f(family);
    f.setPixelSize(qMax(1, qRound(points * kReportDotsPerInch / 72.0)));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}
