#pragma once

#include <QFont>
#include <QHash>
#include <QPair>
#include <QString>

// Where the system lacks Tahoma, Debian's fonts-wine ships one outside the
// fontconfig path: registers it with the application (needs a QGuiApplication).
void registerTahoma();

// The resolution every report is laid out and drawn at, whatever the device:
// font metrics differ with the device's resolution (whole-pixel rounding,
// embedded bitmaps), so the painter scales this one instead.
constexpr double kReportDotsPerInch = 1200.0;
constexpr double kReportDotsPerMm = kReportDotsPerInch / 25.4;

// A font of that family and size (points) in report dots.
QFont reportFont(const QString &family, double points, bool bold);

struct ReportItem;

// The fonts of a document's items, each at the sizes it is drawn in (a number
// shrunk to fit its box has a smaller one), made once.
class ReportFontCache {
public:
    const QFont &font(const ReportItem &item, double points);

private:
    QHash<QPair<const ReportItem *, int>, QFont> m_fonts; // by item and hundredths of a point
};
