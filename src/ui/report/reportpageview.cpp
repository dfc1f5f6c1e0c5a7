/*
 * Paints one page of a report into a picture and shows it on an inner widget as large as the paper
 * at the current zoom. A new page or report clears m_imageValid, a zoom does so through relayout
 * when the pixel size differs, and the next paint event has pageImage draw again. Mouse positions
 * are turned back into millimetres to find the text under them. The report is not owned, and
 * refresh must follow each new prepare, or the old picture stays.
 */
#include "report/reportpageview.h"

#include "report/report.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

namespace {

// A narrow viewport can make applyFit compute a negative zoom; the lower limit turns that into a
// small page.
constexpr double kMinZoom = 0.1;
constexpr double kMaxZoom = 8.0;
constexpr int kGap = 12; // pixels of grey around the page

QSizeF pageSizeOf(const Report *report)
{
    if (!report)
        return {210, 297};
    // A prepared report is measured by its laid-out document, not by the template, which may have
    // changed since.
    if (report->isPrepared())
        return report->document().pageSize;
    return report->reportTemplate().page.pageSize();
}

} // namespace

// The sheet of paper inside the scroll area.
class ReportPageView::PageWidget : public QWidget {
public:
    explicit PageWidget(ReportPageView *view) : m_view(view) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        m_view->paintPage(p);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        const QString name = event->button() == Qt::LeftButton ? m_view->clickableTextAt(event->pos()) : QString();
        if (name.isEmpty()) {
            QWidget::mousePressEvent(event);
            return;
        }
        event->accept();
        emit m_view->textClicked(name);
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (m_view->clickableTextAt(event->pos()).isEmpty())
            unsetCursor();
        else
            setCursor(Qt::PointingHandCursor);
        QWidget::mouseMoveEvent(event);
    }

private:
    ReportPageView *m_view;
};

ReportPageView::ReportPageView(QWidget *parent) : QScrollArea(parent)
{
    m_pageWidget = new PageWidget(this);
    setWidget(m_pageWidget);
    setWidgetResizable(false);
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Dark);
    // The page is paper: left stays left whatever the window's direction.
    m_pageWidget->setLayoutDirection(Qt::LeftToRight);
    setFocusPolicy(Qt::StrongFocus);
}

ReportPageView::~ReportPageView() = default;

void ReportPageView::setReport(Report *report)
{
    m_report = report;
    m_page = 0;
    refresh();
}

// Clamps the page, so -1 gives the first one and a report without pages stays at 0. The picture is
// dropped here because relayout, which drops it on a change of size, does not run.
void ReportPageView::setPage(int page)
{
    if (!m_report)
        return;
    page = qBound(0, page, qMax(0, m_report->pageCount() - 1));
    if (page == m_page)
        return;
    m_page = page;
    m_imageValid = false;
    verticalScrollBar()->setValue(0);
    m_pageWidget->update();
}

// Leaves m_fit alone: unless the caller sets Fit::None first, the next resize fits the page again
// and replaces this zoom.
void ReportPageView::setZoom(double zoom)
{
    zoom = qBound(kMinZoom, zoom, kMaxZoom);
    if (qFuzzyCompare(zoom, m_zoom))
        return;
    m_zoom = zoom;
    relayout();
    emit zoomChanged(m_zoom);
}

void ReportPageView::setFit(Fit fit)
{
    m_fit = fit;
    applyFit();
}

// Brings the page back into range when fewer are left: index 4 becomes 2 in a report of three
// pages. relayout runs here as well because applyFit skips it for Fit::None or an unchanged zoom.
void ReportPageView::refresh()
{
    if (m_report)
        m_page = qBound(0, m_page, qMax(0, m_report->pageCount() - 1));
    m_imageValid = false;
    applyFit();
    relayout();
}

double ReportPageView::pixelsPerMm() const
{
    return m_zoom * logicalDpiX() / 25.4;
}

void ReportPageView::applyFit()
{
    if (m_fit == Fit::None)
        return;
    const QSizeF mm = pageSizeOf(m_report);
    const QSize room = viewport()->size() - QSize(2 * kGap, 2 * kGap);
    const double perMm = logicalDpiX() / 25.4;
    // Room for a vertical scroll bar is kept free. At 96 dpi, an 800 pixel viewport with a 16
    // pixel bar leaves 760 for an A4 width of about 794, a zoom near 0.96.
    double zoom = (room.width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent)) / (mm.width() * perMm);
    if (m_fit == Fit::Page)
        zoom = qMin(room.width() / (mm.width() * perMm), room.height() / (mm.height() * perMm));
    const bool changed = !qFuzzyCompare(qBound(kMinZoom, zoom, kMaxZoom), m_zoom);
    m_zoom = qBound(kMinZoom, zoom, kMaxZoom);
    if (changed) {
        relayout();
        emit zoomChanged(m_zoom);
    }
}

void ReportPageView::relayout()
{
    const QSizeF mm = pageSizeOf(m_report);
    const QSize size(qRound(mm.width() * pixelsPerMm()), qRound(mm.height() * pixelsPerMm()));
    if (size != m_pageWidget->size())
        m_imageValid = false;
    m_pageWidget->resize(size);
    m_pageWidget->update();
}

// Draws at device resolution: a widget 794 wide on a 1.5 screen gets 1191 pixels. The painter is
// scaled so that the report paints in millimetres. Without a prepared report the sheet stays
// white, and that counts as valid too.
const QImage &ReportPageView::pageImage()
{
    if (m_imageValid)
        return m_image;
    const double dpr = devicePixelRatioF();
    const QSize size = m_pageWidget->size() * dpr;
    m_image = QImage(size, QImage::Format_RGB32);
    m_image.setDevicePixelRatio(dpr);
    m_image.fill(Qt::white);
    if (m_report && m_report->isPrepared() && m_page < m_report->pageCount()) {
        QPainter p(&m_image);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        p.scale(pixelsPerMm(), pixelsPerMm());
        m_report->paintPage(p, m_page);
    }
    m_imageValid = true;
    return m_image;
}

void ReportPageView::paintPage(QPainter &painter)
{
    painter.drawImage(QPoint(0, 0), pageImage());
}

void ReportPageView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    applyFit();
}

void ReportPageView::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // Set before setZoom, so that the next resize does not fit the page again and undo the
        // wheel.
        m_fit = Fit::None;
        setZoom(m_zoom * (event->angleDelta().y() > 0 ? 1.15 : 1 / 1.15));
        event->accept();
        return;
    }
    QScrollArea::wheelEvent(event);
}

void ReportPageView::setClickableTexts(const QStringList &names)
{
    m_clickable = names;
    m_pageWidget->setMouseTracking(!names.isEmpty());
}

QWidget *ReportPageView::pageWidget() const
{
    return m_pageWidget;
}

// Other item types and texts not in the list are passed over, so one lying on top does not block a
// clickable text beneath it.
QString ReportPageView::clickableTextAt(const QPoint &pagePoint) const
{
    if (m_clickable.isEmpty() || !m_report || !m_report->isPrepared() || m_page >= m_report->pageCount())
        return {};
    const QPointF mm = QPointF(pagePoint) / pixelsPerMm();
    const QList<ReportPlacedItem> &items = m_report->document().pages.at(m_page).items;
    // The topmost item first: later items paint over earlier ones.
    for (auto it = items.crbegin(); it != items.crend(); ++it) {
        if (it->item->type == ReportItemType::Text && m_clickable.contains(it->item->name) && it->rect.contains(mm))
            return it->item->name;
    }
    return {};
}

// Searches in painting order, so of several texts with one name it gives the lowest, where
// clickableTextAt finds the topmost. The name need not be clickable.
QRect ReportPageView::shownRectOf(const QString &name) const
{
    if (!m_report || !m_report->isPrepared() || m_page >= m_report->pageCount())
        return {};
    for (const ReportPlacedItem &placed : m_report->document().pages.at(m_page).items) {
        if (placed.item->type == ReportItemType::Text && placed.item->name == name) {
            const QRectF r = placed.rect;
            return QRectF(r.topLeft() * pixelsPerMm(), r.size() * pixelsPerMm()).toRect();
        }
    }
    return {};
}
