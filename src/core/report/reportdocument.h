#pragma once

#include "report/reporttemplate.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <memory>

// An item placed on a page: where (mm from the page's top-left corner) and,
// for a text, the text with its placeholders worked out.
struct ReportPlacedItem {
    const ReportItem *item = nullptr; // in the document's template
    QRectF rect;
    QString text;           // as printed: shortened with "…" where it did not fit
    double fontSize = 0;    // points; 0: the item's own (a number shrunk to fit has less)
    bool overflows = false; // printed past its box, or shortened
};

// A text that did not fit its box: printed whole past the box (a number, a
// code, a date) or shortened with "…" (other texts). Never silent: the command
// line warns of each, the designer's preview marks the item.
struct ReportOverflow {
    QString templateName;
    QString band;  // the band's name, else its type
    QString item;  // the item's name, else its text as written
    QString value; // the whole text
    int page = 0;  // from 1
    bool shortened = false;

    // A Persian line naming all of the above.
    QString message() const;
};

struct ReportPageContent {
    QList<ReportPlacedItem> items;
};

// A laid-out report: positioned pages, ready to paint on any device. It keeps
// the template its items point into.
class ReportDocument {
public:
    std::shared_ptr<const ReportTemplate> reportTemplate;
    QSizeF pageSize; // mm
    QList<ReportPageContent> pages;
    QList<ReportOverflow> overflows;

    int pageCount() const { return int(pages.size()); }
};
