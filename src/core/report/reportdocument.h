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
    QString text;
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

    int pageCount() const { return int(pages.size()); }
};
