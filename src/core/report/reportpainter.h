#pragma once

#include "report/reportdocument.h"

#include <QFont>
#include <QHash>
#include <QImage>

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

private:
    const ReportDocument &m_doc;
    QHash<const ReportItem *, QFont> m_fonts;
    QHash<QString, QImage> m_pictures;

    void paintShape(QPainter &p, const ReportPlacedItem &placed);
    void paintText(QPainter &p, const ReportItem &item, const QRectF &rect, const QString &text);
    void paintUnderline(QPainter &p, const ReportItem &item, double x1, double x2, double baseline, double size);
    void paintFrame(QPainter &p, const ReportFrame &frame, const QRectF &rect);
    void paintPicture(QPainter &p, const QString &file, const QRectF &rect, bool keepAspect);
    const QFont &fontOf(const ReportItem &item);
};
