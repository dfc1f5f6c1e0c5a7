#pragma once

#include <QFont>
#include <QHash>
#include <QPair>
#include <QString>
#include <memory>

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
    ReportFontCache();
    ~ReportFontCache();

    const QFont &font(const ReportItem &item, double points);
    // The natural width of a one-line text in report dots. A text of ASCII
    // letters (an amount, a code, a date: most cells of a list) adds cached
    // advances; any other text is shaped.
    double width(const ReportItem &item, double points, const QString &text);
    // True when a one-line text surely fits `width` dots without shaping it:
    // the advances of its letters one by one (joined Persian letters are
    // narrower than alone) stay well inside the width.
    bool surelyFits(const ReportItem &item, double points, const QString &text, double width);
    // The height of one line (ascent and descent), in report dots.
    double lineHeight(const ReportItem &item, double points) { return entryHeight(entry(item, points)); }

private:
    struct Entry;
    Entry &entry(const ReportItem &item, double points);
    static double entryHeight(const Entry &e);
    QHash<QPair<const ReportItem *, int>, std::shared_ptr<Entry>> m_entries; // by item and hundredths of a point
};
