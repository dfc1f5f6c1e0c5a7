#pragma once

#include "report/reportdocument.h"
#include "report/reportfonts.h"
#include "report/reporttextshaper.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPair>

class QPainter;

// Draws the pages of a laid-out report. The one routine behind the preview,
// the printer and the PDF: the same page looks the same on each.
class ReportPainter {
public:
    explicit ReportPainter(const ReportDocument &document);

    // Paints page `page` (from 0) with the painter's coordinates in millimetres
    // from the page's top-left corner: the caller scales and places the page
    // (a preview's zoom, a printer's resolution).
    void paintPage(QPainter &painter, int page);
    // The same on a painter whose coordinates are the device's own pixels
    // (a PDF writer, a printer, an image): scales by the device's resolution.
    void paintPageOnDevice(QPainter &painter, int page);
    // The page as an image at `dpi` on white, for a preview or a test.
    QImage pageImage(int page, double dpi);
    // Outlines in red the texts that did not fit their boxes (the designer's preview).
    void setMarkOverflows(bool on) { m_markOverflows = on; }

private:
    const ReportDocument &m_doc;
    ReportFontCache m_fonts;
    ReportTextShaper m_shaper;
    bool m_markOverflows = false;
    QHash<QString, QImage> m_pictures;

    void paintShape(QPainter &p, const ReportPlacedItem &placed);
    void paintText(QPainter &p, const ReportItem &item, const QRectF &rect, const ReportPlacedItem &placed);
    void markOverflows(QPainter &p, const QList<ReportPlacedItem> &items);
    void paintUnderline(QPainter &p, const ReportItem &item, double x1, double x2, double baseline, double size);
    void paintFrame(QPainter &p, const ReportFrame &frame, const QRectF &rect);
    void paintPicture(QPainter &p, const QString &file, const QRectF &rect, bool keepAspect);
};
