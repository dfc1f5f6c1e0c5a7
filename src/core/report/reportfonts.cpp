#include "report/reportfonts.h"

#include "report/reportitem.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QtMath>
#include <cmath>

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

const QFont &ReportFontCache::font(const ReportItem &item, double points)
{
    const QPair<const ReportItem *, int> key(&item, int(std::lround(points * 100)));
    auto it = m_fonts.find(key);
    if (it == m_fonts.end())
        it = m_fonts.insert(key, reportFont(item.font.family, points, item.font.bold));
    return *it;
}

QFont reportFont(const QString &family, double points, bool bold)
{
    QFont f(family);
    f.setPixelSize(qMax(1, qRound(points * kReportDotsPerInch / 72.0)));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}
