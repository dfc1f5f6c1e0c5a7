#pragma once

#include <QImage>
#include <QScrollArea>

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

signals:
    void zoomChanged(double zoom);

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

    double pixelsPerMm() const;
    void applyFit();
    void relayout();
    void paintPage(QPainter &painter);
};
