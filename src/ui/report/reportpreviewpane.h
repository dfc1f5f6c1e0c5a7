#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QSpinBox;
class QToolButton;
class Report;
class ReportPageView;

// Pages of a prepared report with their navigation and zoom: the body of the
// preview window and of the designer's live preview.
class ReportPreviewPane : public QWidget {
    Q_OBJECT
public:
    explicit ReportPreviewPane(QWidget *parent = nullptr);
    ~ReportPreviewPane() override;

    void setReport(Report *report);
    // The report was prepared again (or could not be: `error` says why, in
    // place of the pages).
    void refresh(const QString &error = QString());

    int page() const;
    int pageCount() const;
    void setPage(int page);
    void setZoomText(const QString &text); // "100%", or a fit from the list

    ReportPageView *pageView = nullptr;
    QToolButton *btnFirst = nullptr;
    QToolButton *btnPrior = nullptr;
    QToolButton *btnNext = nullptr;
    QToolButton *btnLast = nullptr;
    QSpinBox *spnPage = nullptr;
    QLabel *lblPages = nullptr;
    QComboBox *cmbZoom = nullptr;
    QLabel *lblError = nullptr;

    // A button of the tool row: its text and what it does.
    static QToolButton *toolButton(const QString &text, const QString &tip);

    // Where the window adds its own buttons (print, PDF ...), after the zoom.
    class QHBoxLayout *toolRow() const { return m_toolRow; }

private:
    Report *m_report = nullptr;
    QHBoxLayout *m_toolRow = nullptr;

    void zoomChosen(int index);
    void showPageState();
};
