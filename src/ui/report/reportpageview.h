#pragma once

#include <QImage>
#include <QScrollArea>
#include <QStringList>

class Report;

// One page of a prepared report on the screen, at a zoom, drawn by the
// report's own painting routine (the one behind the printer and the PDF).
// The page is painted once into a picture and kept until the page, the zoom
// or the report changes, so scrolling costs nothing.
class ReportPageView : public QScrollArea {
    Q_OBJECT
public:
    enum class Fit { None, Width, Page };

    explicit ReportPageView(QWidget *parent = nullptr);
    ~ReportPageView() override;

    void setReport(Report *report);
    Report *report() const { return m_report; }
    int page() const { return m_page; }
    void setPage(int page);
    // 1.0 is the page at its real size on this screen.
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    void setFit(Fit fit);
    Fit fit() const { return m_fit; }
    // The report was prepared again: its pages are drawn afresh.
    void refresh();

    // The page as it is shown (for the tests and the benchmark).
    const QImage &pageImage();

    // Text items that answer a click, by their names in the template: the
    // pointer becomes a hand over them and a click emits textClicked.
    void setClickableTexts(const QStringList &names);
    // The name of the clickable text item at a point of the page (pixels of
    // the page as shown); empty when there is none.
    QString clickableTextAt(const QPoint &pagePoint) const;
    // The page as shown, the widget a click lands on.
    QWidget *pageWidget() const;
    // Where a text item of the current page is shown, in pixels of
    // pageWidget(); empty when the page has no text item of that name.
    QRect shownRectOf(const QString &name) const;

signals:
    void zoomChanged(double zoom);
    void textClicked(const QString &name);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    class PageWidget;
    PageWidget *m_pageWidget = nullptr;
    Report *m_report = nullptr;
    int m_page = 0;
    double m_zoom = 1.0;
    Fit m_fit = Fit::Width;
    QImage m_image;
    bool m_imageValid = false;
    QStringList m_clickable;

    double pixelsPerMm() const;
    void applyFit();
    void relayout();
    void paintPage(QPainter &painter);
};
