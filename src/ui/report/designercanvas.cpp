/*
 * Shows a report template as a graphics scene measured in millimetres and turns mouse, key and
 * drop input into request signals, without changing the template itself. rebuild() creates a
 * BandGraphics per band and an ItemGraphics per item; these follow a drag on their own and hand
 * the result to the canvas when the button is released. Results that may lead to a rebuild are
 * emitted through a queued call, because rebuild() deletes the very objects whose mouse handlers
 * are still running. Selection is only a matter of colours and stacking, so setSelection() can run
 * in the middle of a press.
 */
#include "report/designercanvas.h"

#include "report/reportpainter.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionGraphicsItem>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr double kGrip = 1.2;   // mm around an edge that resizes rather than moves
constexpr double kHandle = 1.4; // mm: the squares drawn on a selected item

// Bit flags, so that a corner is two edges at once: Left | Top is 3, Right | Bottom is 12.
enum Edge { None = 0, Left = 1, Top = 2, Right = 4, Bottom = 8 };

// Rounds to the nearest grid step: 3.3 / 0.5 = 6.6, rounded to 7, gives 3.5 mm.
double snap(double mm)
{
    return std::round(mm / DesignerCanvas::kSnap) * DesignerCanvas::kSnap;
}

// Bands in the order they print: title, page header, groups, data, summary, footer.
int printOrder(ReportBandType type)
{
    switch (type) {
    case ReportBandType::ReportTitle:
        return 0;
    case ReportBandType::PageHeader:
        return 1;
    case ReportBandType::GroupHeader:
        return 2;
    case ReportBandType::MasterData:
        return 3;
    case ReportBandType::GroupFooter:
        return 4;
    case ReportBandType::ReportSummary:
        return 5;
    case ReportBandType::PageFooter:
        return 6;
    }
    // A value outside the enumeration is stacked with the data bands.
    return 3;
}

} // namespace

QString bandTypeName(ReportBandType type)
{
    switch (type) {
    case ReportBandType::ReportTitle:
        return u"عنوان گزارش"_s;
    case ReportBandType::PageHeader:
        return u"سر صفحه"_s;
    case ReportBandType::GroupHeader:
        return u"سر گروه"_s;
    case ReportBandType::MasterData:
        return u"داده ها"_s;
    case ReportBandType::GroupFooter:
        return u"پايان گروه"_s;
    case ReportBandType::ReportSummary:
        return u"جمع بندي گزارش"_s;
    case ReportBandType::PageFooter:
        return u"پا صفحه"_s;
    }
    return {};
}

// A band's area: a strip of the page's printable width. Its lower edge drags
// the band's height; a click selects it, or places the pending item.
class DesignerCanvas::BandGraphics : public QGraphicsRectItem {
public:
    BandGraphics(DesignerCanvas *canvas, int index, const ReportBand &band, double width, bool selected)
        : m_canvas(canvas), m_index(index), m_selected(selected)
    {
        setRect(0, 0, width, band.height);
        setPen(Qt::NoPen); // drawn by paint(): the band's area is exactly its height
        setAcceptHoverEvents(true);
        setZValue(0);
    }
    int index() const { return m_index; }
    void markSelected(bool selected)
    {
        m_selected = selected;
        update();
    }

    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        p->fillRect(rect(), m_selected ? QColor(0xea, 0xf1, 0xfb) : QColor(0xfb, 0xfb, 0xfd));
        QPen pen(m_selected ? QColor(0x2a, 0x6f, 0xd6) : QColor(0xb0, 0xb0, 0xc0), 0, Qt::DashLine);
        pen.setCosmetic(true);
        p->setPen(pen);
        p->drawRect(rect());
    }

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent *e) override
    {
        // Needs the hover events switched on in the constructor; the cursor announces what a press
        // at this spot would do.
        setCursor(nearBottom(e->pos()) ? Qt::SizeVerCursor : Qt::ArrowCursor);
    }
    void mousePressEvent(QGraphicsSceneMouseEvent *e) override
    {
        // The drag state is stored before bandPressed(), which emits a signal and so runs code
        // outside this class.
        m_resizing = nearBottom(e->pos());
        m_pressY = e->pos().y();
        m_startHeight = rect().height();
        m_canvas->bandPressed(m_index, e->pos());
        e->accept();
    }
    void mouseMoveEvent(QGraphicsSceneMouseEvent *e) override
    {
        if (!m_resizing)
            return;
        prepareGeometryChange();
        // The distance dragged is snapped, not the height, so a band that lies off the grid keeps
        // its offset: 7.3 mm dragged by 1.1 becomes 8.3. The height cannot fall below one grid
        // step. The bands below stay where they are until the next rebuild.
        setRect(0, 0, rect().width(), qMax(DesignerCanvas::kSnap, m_startHeight + snap(e->pos().y() - m_pressY)));
    }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *) override
    {
        if (m_resizing)
            m_canvas->bandResized(m_index, rect().height());
        m_resizing = false;
    }

private:
    DesignerCanvas *m_canvas;
    int m_index;
    bool m_selected;
    bool m_resizing = false;
    double m_pressY = 0;
    double m_startHeight = 0;

    bool nearBottom(const QPointF &p) const { return p.y() > rect().height() - kGrip; }
};

// An item of a band, drawn as it prints (its placeholders as written). Its
// position is the item's top-left corner inside the band.
class DesignerCanvas::ItemGraphics : public QGraphicsItem {
public:
    // `item` is copied into m_item, so a drag alters this copy while the template keeps its values
    // until the change is requested.
    ItemGraphics(DesignerCanvas *canvas, const DesignerSelection &at, const ReportItem &item,
                 std::shared_ptr<const ReportTemplate> bare, bool selected, QGraphicsItem *band)
        : QGraphicsItem(band), m_canvas(canvas), m_at(at), m_item(item), m_selected(selected)
    {
        m_doc.reportTemplate = std::move(bare);
        // setSize() writes into pages[0], so the page has to be added before it is called.
        m_doc.pages.append(ReportPageContent{});
        setPos(item.rect.topLeft());
        setSize(item.rect.size());
        setAcceptHoverEvents(true);
        setZValue(selected ? 2 : 1);
    }

    void markSelected(bool selected)
    {
        m_selected = selected;
        // A selected item rises above its neighbours, so its handles are not covered and it gets
        // the press where items overlap.
        setZValue(selected ? 2 : 1);
        update();
    }

    QRectF boundingRect() const override
    {
        // Normalized because a template may give a negative width or height. The margin takes in
        // the handles, which stick out of the rectangle, and the wider area of shape().
        const QRectF r = QRectF(QPointF(0, 0), m_size).normalized();
        return r.adjusted(-kHandle, -kHandle, kHandle, kHandle);
    }
    // The area that answers the mouse. Widening it by 0.8 mm on each side lets a line with no
    // height or width be hit; it must stay inside boundingRect(), whose margin is 1.4.
    QPainterPath shape() const override
    {
        QPainterPath path;
        path.addRect(QRectF(QPointF(0, 0), m_size).normalized().adjusted(-0.8, -0.8, 0.8, 0.8));
        return path;
    }

    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        // Paints the one page of m_doc, which is as large as the item and holds nothing else.
        m_painter.paintPage(*p, 0);
        const QRectF r = QRectF(QPointF(0, 0), m_size).normalized();
        // Texts and pictures may have nothing visible at their borders, so a dotted outline shows
        // their extent. A cosmetic pen of width 0 stays one pixel wide at any zoom.
        if (m_item.type == ReportItemType::Text || m_item.type == ReportItemType::Picture) {
            QPen outline(QColor(0xa0, 0xa0, 0xa0), 0, Qt::DotLine);
            outline.setCosmetic(true);
            p->setPen(outline);
            p->setBrush(Qt::NoBrush);
            p->drawRect(r);
        }
        if (!m_selected)
            return;
        QPen pen(QColor(0x2a, 0x6f, 0xd6), 0);
        pen.setCosmetic(true);
        p->setPen(pen);
        p->setBrush(Qt::NoBrush);
        p->drawRect(r);
        p->setBrush(QColor(0x2a, 0x6f, 0xd6));
        const double h = kHandle / 2;
        for (double x : {r.left(), r.center().x(), r.right()}) {
            for (double y : {r.top(), r.center().y(), r.bottom()}) {
                // Skips the centre, which leaves eight handles. On a horizontal line of no height
                // the three y values are equal, so only the two ends get one.
                if (x != r.center().x() || y != r.center().y())
                    p->drawRect(QRectF(x - h / 2, y - h / 2, h, h));
            }
        }
    }

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent *e) override
    {
        // An unselected item offers no edges: its first press selects it and can only move it.
        const int edges = m_selected ? edgesAt(e->pos()) : None;
        if ((edges & (Left | Right)) && (edges & (Top | Bottom)))
            setCursor((edges == (Left | Top) || edges == (Right | Bottom)) ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor);
        else if (edges & (Left | Right))
            setCursor(Qt::SizeHorCursor);
        else if (edges & (Top | Bottom))
            setCursor(Qt::SizeVerCursor);
        else
            setCursor(Qt::SizeAllCursor);
    }
    void mousePressEvent(QGraphicsSceneMouseEvent *e) override
    {
        // A pending item is placed on the band under the click, and the band's
        // lower edge drags its height even where an item reaches it.
        const double bandBottom = parentItem()->sceneBoundingRect().bottom();
        if (m_canvas->pendingItem || (!m_selected && bandBottom - e->scenePos().y() < kGrip / 2)) {
            // An ignored press goes on to the item beneath, here the parent band, whose own
            // handler then places or resizes.
            e->ignore();
            return;
        }
        // Worked out before pressed() below, which may lead to this item being marked as selected;
        // asked afterwards, a first press near an edge would resize instead of move.
        m_edges = m_selected ? edgesAt(e->pos()) : None;
        m_pressScene = e->scenePos();
        m_startRect = QRectF(pos(), m_size);
        m_moved = false;
        if (!m_selected)
            m_canvas->pressed(m_at);
        e->accept();
    }
    void mouseMoveEvent(QGraphicsSceneMouseEvent *e) override
    {
        // Measured in scene coordinates from the press. The item moves under the mouse, so a
        // distance in its own coordinates would shift with each step. Starting from m_startRect
        // each time also keeps rounding from adding up.
        const QPointF d = e->scenePos() - m_pressScene;
        QRectF r = m_startRect;
        if (m_edges == None) {
            // Here the position itself is snapped: a left of 10.2 dragged by 1.4 is 11.6 and lands
            // on 11.5.
            r.moveTopLeft(QPointF(snap(r.left() + d.x()), snap(r.top() + d.y())));
        } else {
            if (m_edges & Left)
                r.setLeft(qMin(snap(r.left() + d.x()), r.right()));
            if (m_edges & Right)
                r.setRight(qMax(snap(r.right() + d.x()), r.left()));
            if (m_edges & Top)
                r.setTop(qMin(snap(r.top() + d.y()), r.bottom()));
            if (m_edges & Bottom)
                r.setBottom(qMax(snap(r.bottom() + d.y()), r.top()));
        }
        // Stays set once the item has moved, so a drag that returns to its start is still
        // reported; a plain click is not.
        m_moved = m_moved || r != m_startRect;
        setPos(r.topLeft());
        setSize(r.size());
    }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *) override
    {
        if (!m_moved)
            return;
        m_moved = false;
        // pos() is relative to the band, so the parent maps it. The canvas needs scene coordinates
        // because the item may have been dropped in another band.
        m_canvas->itemReleased(m_at, QRectF(parentItem()->mapToScene(pos()), m_size));
    }

private:
    DesignerCanvas *m_canvas;
    DesignerSelection m_at;
    ReportItem m_item;
    bool m_selected;
    ReportDocument m_doc;
    // Built from m_doc, which therefore has to be declared before it.
    ReportPainter m_painter{m_doc};
    QSizeF m_size;
    int m_edges = None;
    QPointF m_pressScene;
    QRectF m_startRect;
    bool m_moved = false;

    // Keeps every copy of the size in step: the bounding rectangle, the item and the page painted
    // around it. The item's rectangle starts at (0, 0) because pos() already carries its place in
    // the band. The page entry points at m_item, so it is valid only as long as this object.
    void setSize(const QSizeF &size)
    {
        // Qt requires this call before the bounding rectangle changes, or the scene's index goes
        // stale.
        prepareGeometryChange();
        m_size = size;
        m_item.rect = QRectF(QPointF(0, 0), size);
        m_doc.pageSize = size;
        m_doc.pages[0].items = {{&m_item, m_item.rect, m_item.text}};
        update();
    }
    int edgesAt(const QPointF &p) const
    {
        const QRectF r = QRectF(QPointF(0, 0), m_size).normalized();
        int edges = None;
        // Left is tried before Right, and Top before Bottom, so an item narrower than the grip
        // never yields two opposite edges.
        if (qAbs(p.x() - r.left()) < kGrip)
            edges |= Left;
        else if (qAbs(p.x() - r.right()) < kGrip)
            edges |= Right;
        if (qAbs(p.y() - r.top()) < kGrip)
            edges |= Top;
        else if (qAbs(p.y() - r.bottom()) < kGrip)
            edges |= Bottom;
        // A line is resized at its ends only.
        if (m_item.type == ReportItemType::Line && r.height() < kGrip)
            edges &= Left | Right;
        // A line shorter than the grip both ways loses its edges to the two masks together and can
        // only be moved.
        if (m_item.type == ReportItemType::Line && r.width() < kGrip)
            edges &= Top | Bottom;
        return edges;
    }
};

DesignerCanvas::DesignerCanvas(QWidget *parent) : QGraphicsView(parent)
{
    m_scene = new QGraphicsScene(this);
    setScene(m_scene);
    setLayoutDirection(Qt::LeftToRight); // paper: left is left
    setBackgroundBrush(QColor(0x9a, 0x9a, 0xa2));
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setZoom(1.0);
}

DesignerCanvas::~DesignerCanvas() = default;

void DesignerCanvas::setZoom(double zoom)
{
    m_zoom = qBound(0.2, zoom, 6.0);
    // Pixels for a millimetre: at 96 dpi and zoom 1.0 this is 96 / 25.4, about 3.78. All the
    // millimetre constants of this class rely on this transform.
    const double perMm = m_zoom * logicalDpiX() / 25.4;
    setTransform(QTransform::fromScale(perMm, perMm));
}

void DesignerCanvas::rebuild(const ReportTemplate &t, const DesignerSelection &selection)
{
    // Deletes all graphics objects, so the lists of pointers to them are emptied with it. This
    // must not run inside a mouse handler of one of those objects.
    m_scene->clear();
    m_bands.clear();
    m_items.clear();
    m_captions.clear();
    m_captionTexts.clear();
    // A template with the page setup but no bands. The background is dropped because each item is
    // painted as a page of its own and would otherwise bring the background with it.
    auto bare = std::make_shared<ReportTemplate>();
    bare->page = t.page;
    bare->page.background.clear();
    bare->filePath = t.filePath;
    m_bare = bare;

    const QSizeF page = t.page.pageSize();
    const double left = t.page.margins.left();
    const double width = page.width() - t.page.margins.left() - t.page.margins.right();
    QList<int> order;
    for (int i = 0; i < t.bands.size(); ++i)
        order << i;
    // Indexes are sorted rather than bands, since selections and signals use the band's number in
    // the template. The stable sort keeps bands of one type in their template order.
    std::stable_sort(order.begin(), order.end(),
                     [&t](int a, int b) { return printOrder(t.bands.at(a).type) < printOrder(t.bands.at(b).type); });

    auto *sheet = m_scene->addRect(0, 0, page.width(), page.height(), QPen(Qt::NoPen), Qt::white);
    sheet->setZValue(-2);
    // Sized before the loop, which visits the bands in print order and fills the entries by band
    // number.
    m_bands.resize(t.bands.size());
    m_items.resize(t.bands.size());
    m_captions.resize(t.bands.size());
    m_captionTexts.resize(t.bands.size());
    double y = t.page.margins.top();
    QFont captionFont(u"Tahoma"_s);
    captionFont.setPointSizeF(2.2); // scene units are millimetres
    for (int index : order) {
        const ReportBand &band = t.bands.at(index);
        auto *caption = m_scene->addRect(left, y, width, kCaption, QPen(Qt::NoPen));
        caption->setZValue(-1);
        // Key 0 marks a caption and holds its band number; mousePressEvent() tells captions from
        // other things by it.
        caption->setData(0, index);
        m_captions[index] = caption;
        QString title = bandTypeName(band.type);
        if (!band.dataset.isEmpty())
            title += u" : "_s + band.dataset;
        if (!band.condition.isEmpty())
            title += u" : "_s + band.condition;
        auto *text = m_scene->addSimpleText(title, captionFont);
        text->setData(0, index);
        m_captionTexts[index] = text;
        // Ends 1 mm before the right edge of the band, since the titles are Persian.
        text->setPos(left + width - text->boundingRect().width() - 1,
                     y + (kCaption - text->boundingRect().height()) / 2);
        y += kCaption;
        auto *area = new BandGraphics(this, index, band, width, false);
        area->setPos(left, y);
        m_scene->addItem(area);
        m_bands[index] = area;
        for (int i = 0; i < band.items.size(); ++i) {
            const DesignerSelection at{index, i};
            m_items[index] << new ItemGraphics(this, at, band.items.at(i), m_bare, false, area);
        }
        // One millimetre parts a band from the next caption. With a top margin of 10 and a height
        // of 8, the caption starts at 10, the area at 15 and the next caption at 24.
        y += band.height + 1;
    }
    // The sheet grows past the real page when the bands, with the captions that only the designer
    // shows, need more room.
    const double height = qMax(page.height(), y + t.page.margins.bottom());
    sheet->setRect(0, 0, page.width(), height);
    // The margins, as thin guides.
    QPen guide(QColor(0xc8, 0xc8, 0xd0), 0, Qt::DotLine);
    guide.setCosmetic(true);
    m_scene->addLine(left, 0, left, height, guide)->setZValue(-1);
    m_scene->addLine(left + width, 0, left + width, height, guide)->setZValue(-1);
    m_scene->setSceneRect(QRectF(-5, -5, page.width() + 10, height + 10));
    // Counts the 5 mm of surroundings on both sides, as the scene rectangle does.
    m_pageWidth = page.width() + 10;
    fitWidth();
    // Everything above was created unselected; the captions also get their colours only here.
    setSelection(selection);
}

void DesignerCanvas::setSelection(const DesignerSelection &selection)
{
    for (int b = 0; b < m_bands.size(); ++b) {
        // A band is highlighted only when it is selected itself, not when one of its items is. The
        // default selection (-1, -1) matches nothing and clears all marks.
        const bool bandSelected = selection.band == b && selection.item < 0;
        m_bands.at(b)->markSelected(bandSelected);
        m_captions.at(b)->setBrush(bandSelected ? QColor(0x2a, 0x6f, 0xd6) : QColor(0xd8, 0xdc, 0xe6));
        m_captionTexts.at(b)->setBrush(bandSelected ? Qt::white : Qt::black);
        for (int i = 0; i < m_items.at(b).size(); ++i)
            m_items.at(b).at(i)->markSelected(selection == DesignerSelection{b, i});
    }
}

QRectF DesignerCanvas::bandRect(int band) const
{
    if (band < 0 || band >= m_bands.size() || !m_bands.at(band))
        return {};
    return m_bands.at(band)->sceneBoundingRect();
}

QRectF DesignerCanvas::itemRect(int band, int item) const
{
    if (band < 0 || band >= m_items.size() || item < 0 || item >= m_items.at(band).size())
        return {};
    const ItemGraphics *g = m_items.at(band).at(item);
    // Takes off the 0.8 mm that shape() adds, which leaves the item's true rectangle, normalized.
    return g->mapRectToScene(g->shape().boundingRect().adjusted(0.8, 0.8, -0.8, -0.8));
}

int DesignerCanvas::bandAt(const QPointF &scenePos, QPointF *inBand) const
{
    // Only the areas count: a point on a caption or in the gap between bands gives -1 and leaves
    // `inBand` untouched.
    for (int i = 0; i < m_bands.size(); ++i) {
        const BandGraphics *b = m_bands.at(i);
        if (b && b->sceneBoundingRect().contains(scenePos)) {
            if (inBand)
                *inBand = b->mapFromScene(scenePos);
            return i;
        }
    }
    return -1;
}

void DesignerCanvas::pressed(const DesignerSelection &selection)
{
    emit selectionRequested(selection);
}

void DesignerCanvas::itemReleased(const DesignerSelection &from, const QRectF &sceneRect)
{
    // The item belongs to the band its top-left corner was dropped in; outside
    // every band it stays in its own.
    QPointF inBand;
    // The small shift inwards settles a corner that lies right on a band's edge. Snapping removes
    // it again: 10.01 becomes 10.
    int to = bandAt(sceneRect.topLeft() + QPointF(0.01, 0.01), &inBand);
    if (to < 0) {
        to = from.band;
        // Dropped on a caption or beside the bands, the item keeps its band, and its position
        // there may be negative.
        inBand = m_bands.at(from.band)->mapFromScene(sceneRect.topLeft());
    }
    const QRectF rect(QPointF(snap(inBand.x()), snap(inBand.y())), sceneRect.size());
    // The lambda holds copies: `from` refers to a member of the graphics item, which may be gone
    // by the time the call runs.
    QMetaObject::invokeMethod(
        this, [this, from, to, rect] { emit itemGeometryRequested(from, to, rect); }, Qt::QueuedConnection);
}

void DesignerCanvas::bandResized(int band, double height)
{
    QMetaObject::invokeMethod(
        this, [this, band, height] { emit bandHeightRequested(band, height); }, Qt::QueuedConnection);
}

void DesignerCanvas::bandPressed(int band, const QPointF &inBand)
{
    if (pendingItem) {
        const ReportItemType type = *pendingItem;
        // Cleared first, so one choice places one item and the next click selects again.
        pendingItem.reset();
        const QPointF at(snap(inBand.x()), snap(inBand.y()));
        QMetaObject::invokeMethod(
            this, [this, type, band, at] { emit placeRequested(type, band, at); }, Qt::QueuedConnection);
        return;
    }
    emit selectionRequested({band, -1});
}

void DesignerCanvas::mousePressEvent(QMouseEvent *event)
{
    // A band's caption selects the band; the paper around the bands nothing.
    QGraphicsItem *hit = itemAt(event->position().toPoint());
    // The caption and its title text both carry the band number, so either may be hit.
    if (hit && hit->data(0).isValid())
        emit selectionRequested({hit->data(0).toInt(), -1});
    else if (!dynamic_cast<BandGraphics *>(hit) && !dynamic_cast<ItemGraphics *>(hit))
        emit selectionRequested({});
    // The base class delivers the press to the band or item under it; without this call nothing
    // could be dragged.
    QGraphicsView::mousePressEvent(event);
}

void DesignerCanvas::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(QString::fromLatin1(kFieldMime)))
        event->acceptProposedAction();
}

void DesignerCanvas::dragMoveEvent(QDragMoveEvent *event)
{
    const QPointF at = mapToScene(event->position().toPoint());
    // Checked at each move, so the cursor refuses captions and gaps, where dropEvent() would do
    // nothing.
    if (event->mimeData()->hasFormat(QString::fromLatin1(kFieldMime)) && bandAt(at) >= 0)
        event->acceptProposedAction();
    else
        event->ignore();
}

void DesignerCanvas::dropEvent(QDropEvent *event)
{
    QPointF inBand;
    const int band = bandAt(mapToScene(event->position().toPoint()), &inBand);
    if (band < 0)
        return;
    // The drag carries the placeholder as UTF-8 text.
    const QString placeholder = QString::fromUtf8(event->mimeData()->data(QString::fromLatin1(kFieldMime)));
    emit fieldDropped(placeholder, band, QPointF(snap(inBand.x()), snap(inBand.y())));
    event->acceptProposedAction();
}

void DesignerCanvas::keyPressEvent(QKeyEvent *event)
{
    // 0.5 mm a key press, or 2.5 mm with Shift.
    const double step = event->modifiers() & Qt::ShiftModifier ? 5 * kSnap : kSnap;
    switch (event->key()) {
    case Qt::Key_Left:
        emit nudgeRequested(-step, 0);
        break;
    case Qt::Key_Right:
        emit nudgeRequested(step, 0);
        break;
    case Qt::Key_Up:
        emit nudgeRequested(0, -step);
        break;
    case Qt::Key_Down:
        emit nudgeRequested(0, step);
        break;
    case Qt::Key_Delete:
        emit deleteRequested();
        break;
    default:
        QGraphicsView::keyPressEvent(event);
        return;
    }
    event->accept();
}

void DesignerCanvas::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    fitWidth();
}

void DesignerCanvas::fitWidth()
{
    // Called on each resize and rebuild; once the user has zoomed with the wheel, both leave the
    // zoom alone.
    if (!m_fitWidth)
        return;
    const int room = viewport()->width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Leaves room for a vertical scroll bar. For a 210 mm page m_pageWidth is 220, or about 831
    // pixels at 96 dpi; 683 pixels of room then give a zoom of 0.82. The limit of 1.5 keeps a
    // small page from filling a wide window.
    setZoom(qMin(1.5, room / (m_pageWidth * logicalDpiX() / 25.4)));
}

void DesignerCanvas::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        m_fitWidth = false;
        // The factors are inverses, so a step in and a step out return to the same zoom, unless
        // setZoom() hit a limit.
        setZoom(m_zoom * (event->angleDelta().y() > 0 ? 1.15 : 1 / 1.15));
        event->accept();
        return;
    }
    QGraphicsView::wheelEvent(event);
}
