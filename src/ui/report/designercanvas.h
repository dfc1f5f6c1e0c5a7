#pragma once

#include "report/reporttemplate.h"

#include <QGraphicsView>
#include <memory>
#include <optional>

class QGraphicsScene;

// A place in a template: a band and, optionally, one of its items (-1: none).
struct DesignerSelection {
    int band = -1;
    int item = -1;
    bool operator==(const DesignerSelection &) const = default;
};

// The designer's page: the bands of a template stacked as on paper, each
// under a caption that names it, with their items drawn by the report's own
// painting routine. Items are moved and resized with the mouse (or nudged
// with the arrow keys), a band's height is dragged at its lower edge, and a
// field dropped from the field list lands where it is dropped. The canvas
// only reports what the mouse did; the designer makes it an undoable change
// and builds the canvas again.
class DesignerCanvas : public QGraphicsView {
    Q_OBJECT
public:
    static constexpr double kCaption = 5; // mm of caption above each band
    static constexpr double kSnap = 0.5;  // mm: moves and sizes fall on this grid
    static constexpr const char *kFieldMime = "application/x-payroll-report-field";

    explicit DesignerCanvas(QWidget *parent = nullptr);
    ~DesignerCanvas() override;

    void rebuild(const ReportTemplate &t, const DesignerSelection &selection);
    // Marks the selection without building anything again (a press on an item
    // selects it and may go on to drag it).
    void setSelection(const DesignerSelection &selection);
    // 1.0: the page at its real size on this screen.
    void setZoom(double zoom);
    double zoom() const { return m_zoom; }
    // The next click on a band places an item of this type there.
    std::optional<ReportItemType> pendingItem;

    // Where a band's area and an item are in the scene (mm), for the tests.
    QRectF bandRect(int band) const;
    QRectF itemRect(int band, int item) const;
    // The band under a scene point (-1: none) and the point relative to it.
    int bandAt(const QPointF &scenePos, QPointF *inBand = nullptr) const;

    // Called by the canvas's own items. Changes are reported once the mouse
    // event is over: the designer builds the canvas again under them.
    void pressed(const DesignerSelection &selection);
    void itemReleased(const DesignerSelection &from, const QRectF &sceneRect);
    void bandResized(int band, double height);
    void bandPressed(int band, const QPointF &inBand);

signals:
    void selectionRequested(const DesignerSelection &selection);
    // An item was moved or resized: `to` is the band it now lies in, `rect`
    // its place there.
    void itemGeometryRequested(const DesignerSelection &from, int toBand, const QRectF &rect);
    void bandHeightRequested(int band, double height);
    void placeRequested(ReportItemType type, int band, const QPointF &inBand);
    void fieldDropped(const QString &placeholder, int band, const QPointF &inBand);
    void nudgeRequested(double dx, double dy);
    void deleteRequested();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    class BandGraphics;
    class ItemGraphics;
    QGraphicsScene *m_scene = nullptr;
    std::shared_ptr<const ReportTemplate> m_bare; // page only: what an item is painted against
    QList<BandGraphics *> m_bands;                // by band number
    QList<QList<ItemGraphics *>> m_items;         // by band and item number
    QList<QGraphicsRectItem *> m_captions;
    QList<QGraphicsSimpleTextItem *> m_captionTexts;
    double m_zoom = 1.0;
    bool m_fitWidth = true; // until the user zooms: the page as wide as the view
    double m_pageWidth = 210;

    void fitWidth();
};

// The name a band goes by in the designer.
QString bandTypeName(ReportBandType type);
