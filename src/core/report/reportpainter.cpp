// One painting routine for every device. It draws in report dots (1200 per
// inch) under a painter scaled to the device, so that text is shaped and
// measured the same way on the screen and on paper.

#include "report/reportpainter.h"

#include "report/reportfonts.h"
#include "report/reporttextfit.h"

#include <QPaintDevice>
#include <QPainter>
#include <cmath>

namespace {

QRectF toDots(const QRectF &mm)
{
    return QRectF(mm.x() * kReportDotsPerMm, mm.y() * kReportDotsPerMm, mm.width() * kReportDotsPerMm,
                  mm.height() * kReportDotsPerMm);
}

// The width turns from millimetres into dots, so 0.4 mm becomes about 19. A width of 0 gives Qt's
// cosmetic pen, one device pixel wide at any scale.
QPen penOf(const ReportPen &pen)
{
    QPen p(pen.color, pen.width * kReportDotsPerMm);
    switch (pen.style) {
    case ReportLineStyle::Dotted:
        // Round dots one width apart; a flat cap keeps them from running together.
        p.setStyle(Qt::DotLine);
        p.setCapStyle(Qt::FlatCap);
        break;
    case ReportLineStyle::Dashed:
        p.setStyle(Qt::DashLine);
        p.setCapStyle(Qt::FlatCap);
        break;
    case ReportLineStyle::None:
        p.setStyle(Qt::NoPen);
        break;
    default:
        // A square cap runs half a width past the end point, so frame sides drawn as separate
        // lines still close at their corners.
        p.setCapStyle(Qt::SquareCap);
        break;
    }
    return p;
}

} // namespace

// Keeps a reference to the document, not a copy: the document must outlive the painter.
ReportPainter::ReportPainter(const ReportDocument &document) : m_doc(document)
{
    // A function-local static runs its initializer once per process, so further painters do not
    // register the font again.
    static const bool registered = [] {
        registerTahoma();
        return true;
    }();
    Q_UNUSED(registered);
}

void ReportPainter::paintPageOnDevice(QPainter &painter, int page)
{
    const QPaintDevice *device = painter.device();
    painter.save();
    // After this one unit is a millimetre. On a 1200 dpi writer that is about 47.2 device units,
    // which paintPage's inverse scale undoes, so one dot lands on one device unit.
    painter.scale(device->logicalDpiX() / 25.4, device->logicalDpiY() / 25.4);
    paintPage(painter, page);
    painter.restore();
}

QImage ReportPainter::pageImage(int page, double dpi)
{
    const QSizeF mm = m_doc.pageSize;
    // A4 at 96 dpi: 210 / 25.4 * 96 = 793.7 gives 794 pixels, and 297 mm gives 1123.
    QImage image(qRound(mm.width() / 25.4 * dpi), qRound(mm.height() / 25.4 * dpi), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    // A new QImage holds uninitialized pixels, and paintPage draws no paper colour of its own.
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    p.scale(dpi / 25.4, dpi / 25.4);
    paintPage(p, page);
    return image;
}

void ReportPainter::paintPage(QPainter &p, int page)
{
    // A page number out of range draws nothing and is not an error.
    if (page < 0 || page >= m_doc.pageCount())
        return;
    p.save();
    p.scale(1 / kReportDotsPerMm, 1 / kReportDotsPerMm);
    const ReportTemplate &t = *m_doc.reportTemplate;
    if (!t.page.background.isEmpty())
        paintPicture(p, t.page.background, toDots(t.page.printableRect()), true);
    // Shapes first, then the texts: the pen changes twice a page rather than
    // twice an item, which keeps a PDF page's stream (and its compression) small.
    const QList<ReportPlacedItem> &items = m_doc.pages.at(page).items;
    for (const ReportPlacedItem &placed : items)
        paintShape(p, placed);
    // Because texts come second, a filled box never hides a text, even one that stands earlier in
    // the list.
    for (const ReportPlacedItem &placed : items) {
        const ReportItem &item = *placed.item;
        if (item.type == ReportItemType::Text && !placed.text.isEmpty()) {
            // Padding narrows the text at the left and right only. The fill and frame, already
            // drawn by paintShape, keep the full box.
            const double pad = item.padding * kReportDotsPerMm;
            paintText(p, item, toDots(placed.rect).adjusted(pad, 0, -pad, 0), placed);
        }
    }
    if (m_markOverflows)
        markOverflows(p, items);
    p.restore();
}

void ReportPainter::paintShape(QPainter &p, const ReportPlacedItem &placed)
{
    const ReportItem &item = *placed.item;
    const QRectF rect = toDots(placed.rect);
    switch (item.type) {
    case ReportItemType::Text:
        if (item.fill.isValid())
            p.fillRect(rect, item.fill);
        paintFrame(p, item.frame, rect);
        break;
    case ReportItemType::Line:
        p.setPen(penOf(item.pen));
        // The line is the box's diagonal from top left to bottom right: height 0 makes it
        // horizontal, width 0 vertical.
        p.drawLine(rect.topLeft(), rect.bottomRight());
        break;
    case ReportItemType::Rect:
        if (item.fill.isValid())
            p.fillRect(rect, item.fill);
        p.setPen(penOf(item.pen));
        // The brush is painter state shared by the items; without this reset drawRect could fill
        // over what was just painted.
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect);
        paintFrame(p, item.frame, rect);
        break;
    case ReportItemType::Picture:
        paintPicture(p, item.picture, rect, item.keepAspect);
        break;
    }
}

// A red dashed box around each text that did not fit, for the designer.
void ReportPainter::markOverflows(QPainter &p, const QList<ReportPlacedItem> &items)
{
    ReportPen pen;
    pen.color = Qt::red;
    pen.style = ReportLineStyle::Dashed;
    pen.width = 0.4;
    p.setPen(penOf(pen));
    p.setBrush(Qt::NoBrush);
    for (const ReportPlacedItem &placed : items) {
        if (placed.overflows)
            p.drawRect(toDots(placed.rect));
    }
}

// The layout has already made the text fit (a smaller size, or "…"); what
// still does not fit is a number printed whole past its box, never cut.
void ReportPainter::paintText(QPainter &p, const ReportItem &item, const QRectF &rect, const ReportPlacedItem &placed)
{
    // The size chosen by the layout wins; 0 means it set none, and the item's own size applies.
    const QFont &font = m_fonts.font(item, placed.fontSize > 0 ? placed.fontSize : item.font.size);
    const ReportShapedText &shaped = m_shaper.shape(font, placed.text, ReportTextFit::textOption(item), rect.width(),
                                                    item.lineGap * kReportDotsPerMm);
    // Top alignment keeps 0. Centring a text 300 dots high in a box of 400 gives 50; a text of 500
    // gives -50 and sticks out equally above and below.
    double offset = 0;
    if (item.valign == ReportVAlign::Center)
        offset = (rect.height() - shaped.height) / 2;
    else if (item.valign == ReportVAlign::Bottom)
        offset = rect.height() - shaped.height;
    const QPointF origin(rect.left(), rect.top() + offset);
    p.setPen(item.color);
    for (const QGlyphRun &run : shaped.runs)
        p.drawGlyphRun(origin, run);
    if (item.underline != ReportLineStyle::None) {
        for (const ReportShapedLine &line : shaped.lines) {
            paintUnderline(p, item, origin.x() + line.left, origin.x() + line.right, origin.y() + line.baseline,
                           line.descent);
        }
    }
}

// Under the letters that reach below the line (پ, ی) rather than through them.
void ReportPainter::paintUnderline(QPainter &p, const ReportItem &item, double x1, double x2, double baseline,
                                   double descent)
{
    ReportPen pen;
    pen.color = item.color;
    pen.style = item.underline;
    // Size 10 gives 0.3 mm; below about 6.7 the floor of 0.2 mm applies. The item's own size
    // counts here, not a smaller one chosen by the layout.
    pen.width = qMax(0.2, item.font.size * 0.03); // mm
    const double y = baseline + descent * 0.9;
    p.setPen(penOf(pen));
    p.drawLine(QPointF(x1, y), QPointF(x2, y));
}

void ReportPainter::paintFrame(QPainter &p, const ReportFrame &frame, const QRectF &rect)
{
    if (!frame.any())
        return;
    p.setPen(penOf(frame.pen));
    // A full frame goes out as one rectangle with joined corners instead of four separate lines.
    if (frame.left && frame.top && frame.right && frame.bottom) {
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect);
        return;
    }
    if (frame.top)
        p.drawLine(rect.topLeft(), rect.topRight());
    if (frame.bottom)
        p.drawLine(rect.bottomLeft(), rect.bottomRight());
    if (frame.left)
        p.drawLine(rect.topLeft(), rect.bottomLeft());
    if (frame.right)
        p.drawLine(rect.topRight(), rect.bottomRight());
}

void ReportPainter::paintPicture(QPainter &p, const QString &file, const QRectF &rect, bool keepAspect)
{
    const QString path = m_doc.reportTemplate->resolvePath(file);
    auto it = m_pictures.find(path);
    // A failed load is stored too, as a null image, so a missing file is not tried again on the
    // next page. A file changed on disk is not noticed by this painter.
    if (it == m_pictures.end())
        it = m_pictures.insert(path, QImage(path));
    const QImage &image = *it;
    if (image.isNull())
        return;
    QRectF target = rect;
    if (keepAspect) {
        // A 400x200 picture in a 100x100 box becomes 100x50 and is centred, leaving 25 free above
        // and below.
        const QSizeF size = QSizeF(image.size()).scaled(rect.size(), Qt::KeepAspectRatio);
        target = QRectF(QPointF(0, 0), size);
        target.moveCenter(rect.center());
    }
    p.drawImage(target, image);
}
