/*
 * Loads Tahoma where it is missing and measures text for the report in dots of the fixed report
 * resolution. ReportFontCache builds one Entry per item and size through reportFont, and its
 * measuring methods go through entry(), so a font and its metrics are made once. Widths come from
 * two sources: cached advances of single letters where that is good enough, and a QTextLayout run
 * over the whole text where it is not.
 */
#include "report/reportfonts.h"

#include "report/reportitem.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QTextLayout>
#include <QtMath>
#include <array>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

void registerTahoma()
{
    if (QFontDatabase::families().contains(u"Tahoma"_s))
        return;
    // Both the regular and the bold file are looked for, so that bold text can use a real bold
    // face.
    for (const QString &folder : {u"/usr/share/fonts"_s, u"/usr/share/wine/fonts"_s}) {
        QDirIterator it(folder, {u"tahoma.ttf"_s, u"tahomabd.ttf"_s}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            QFontDatabase::addApplicationFont(it.next());
    }
}

namespace {

// A text's width as the painter lays it out (QFontMetricsF may pick other
// glyphs for a bold Persian text than QTextLayout does).
double shapedWidth(const QFont &font, const QString &text, bool rtl)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // Far wider than a line of a report, so the text stays on this one line and its natural width
    // covers all of it.
    line.setLineWidth(1e9);
    const double width = line.naturalTextWidth();
    layout.endLayout();
    return width;
}

} // namespace

struct ReportFontCache::Entry {
    QFont font;
    QFontMetricsF metrics;
    std::array<double, 128> ascii;  // advances, negative until measured
    QHash<char16_t, double> others; // the advances of other letters alone

    explicit Entry(const QFont &f) : font(f), metrics(f) { ascii.fill(-1); }
};

ReportFontCache::ReportFontCache() = default;
ReportFontCache::~ReportFontCache() = default;

ReportFontCache::Entry &ReportFontCache::entry(const ReportItem &item, double points)
{
    // Sizes that round to the same hundredth share an entry: 9.004 and 9 points both give 900. The
    // item's address is part of the key, so an item must stay in place, with its font unchanged,
    // while the cache is used.
    const QPair<const ReportItem *, int> key(&item, int(std::lround(points * 100)));
    auto it = m_entries.find(key);
    if (it == m_entries.end())
        it = m_entries.insert(key, std::make_shared<Entry>(reportFont(item.font.family, points, item.font.bold)));
    return **it;
}

bool ReportFontCache::surelyFits(const ReportItem &item, double points, const QString &text, double width)
{
    // A wide margin: ligatures and joined forms only narrow a text, but a
    // font may kern or stretch a little.
    constexpr double kMargin = 0.75;
    Entry &e = entry(item, points);
    double sum = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Marks and surrogate halves have no meaningful width alone. False only means "not
        // certain"; the text may still fit once shaped.
        if (c.isSurrogate() || c.category() == QChar::Mark_NonSpacing || c.direction() == QChar::DirNSM)
            return false;
        auto it = e.others.find(u);
        if (it == e.others.end())
            it = e.others.insert(u, shapedWidth(e.font, QString(c), item.rtl));
        sum += *it;
        // For a width of 100 dots the sum may reach 75; beyond that the answer is left to real
        // shaping.
        if (sum > width * kMargin)
            return false;
    }
    return true;
}

double ReportFontCache::entryHeight(const Entry &e)
{
    return e.metrics.ascent() + e.metrics.descent();
}

const QFont &ReportFontCache::font(const ReportItem &item, double points)
{
    return entry(item, points).font;
}

double ReportFontCache::width(const ReportItem &item, double points, const QString &text)
{
    Entry &e = entry(item, points);
    double sum = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // One such character sends the whole text to shaping, and the sum so far is dropped.
        if (u < 32 || u >= 128)
            return shapedWidth(e.font, text, item.rtl);
        double &advance = e.ascii[u];
        if (advance < 0)
            advance = shapedWidth(e.font, QString(c), false);
        sum += advance;
    }
    return sum;
}

QFont reportFont(const QString &family, double points, bool bold)
{
    QFont f(family);
    // 9 points become 9 * 1200 / 72 = 150 pixels. Qt wants a pixel size above 0, hence the lower
    // limit of 1.
    f.setPixelSize(qMax(1, qRound(points * kReportDotsPerInch / 72.0)));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}
