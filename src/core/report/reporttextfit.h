#pragma once

#include "report/reportfonts.h"
#include "report/reportitem.h"

#include <QFont>
#include <QHash>
#include <QPair>
#include <QString>
#include <QTextOption>

// How a text is printed in its box so that no character is lost unseen:
// numbers, codes and dates (an item with a number format, or one marked as a
// single line) shrink down to kReportMinFontSize and, if still too wide,
// print whole past the box; other texts end with "…" where they no longer fit.
struct ReportTextFitting {
    QString text;           // what is printed (the value, or its start and "…")
    double fontSize = 0;    // points; 0 keeps the item's own size
    bool pastBox = false;   // printed whole beyond the box
    bool shortened = false; // ends with "…"
    bool overflows() const { return pastBox || shortened; }
};

constexpr double kReportMinFontSize = 5.0;

// Measures texts with the fonts the painter draws with (report dots). Needs a
// QGuiApplication; keeps the fonts and the last answers of fixed texts.
class ReportTextFit {
public:
    ReportTextFit();

    ReportTextFitting fit(const ReportItem &item, const QString &text);

    static bool keepsOneLine(const ReportItem &item) { return !item.format.isEmpty() || item.singleLine; }
    // The text option an item's text is measured and drawn with.
    static QTextOption textOption(const ReportItem &item);

private:
    ReportFontCache m_fonts;

    double wrappedHeight(const ReportItem &item, const QFont &font, const QString &text, double width) const;
    QString elided(const ReportItem &item, const QString &text, double boxWidth);
    ReportTextFitting fitLine(const ReportItem &item, const QString &text, double width);
    ReportTextFitting fitWrapped(const ReportItem &item, const QString &text, double width, double height);
};
