/*
 * Puts page buttons, a page box and a zoom box above a ReportPageView. The view holds the current
 * page and zoom; the controls send requests to it and are then set from what it accepted, pages
 * through showPageState and a free zoom through its zoomChanged signal. Pages count from 0 in the
 * code and from 1 in the page box. After the report is prepared again, refresh must be called to
 * bring view and controls up to date.
 */
#include "report/reportpreviewpane.h"

#include "report/report.h"
#include "report/reportpageview.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The zoom list: the two fits, then percentages.
const QList<int> kPercents{50, 75, 100, 125, 150, 200, 300};

} // namespace

// The button has no parent yet; the layout it is added to gives it one.
QToolButton *ReportPreviewPane::toolButton(const QString &text, const QString &tip)
{
    auto *b = new QToolButton;
    b->setText(text);
    b->setToolTip(tip);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    return b;
}

ReportPreviewPane::ReportPreviewPane(QWidget *parent) : QWidget(parent)
{
    // Forward and back follow the reading direction: the first page is on the right.
    btnFirst = toolButton(u"اولين"_s, u"اولين صفحه (Home)"_s);
    btnPrior = toolButton(u"قبلي"_s, u"صفحه قبل (PgUp)"_s);
    btnNext = toolButton(u"بعدي"_s, u"صفحه بعد (PgDn)"_s);
    btnLast = toolButton(u"آخرين"_s, u"آخرين صفحه (End)"_s);
    spnPage = new QSpinBox;
    spnPage->setMinimum(1);
    spnPage->setAlignment(Qt::AlignCenter);
    lblPages = new QLabel;
    cmbZoom = new QComboBox;
    cmbZoom->setEditable(true);
    // The two fits must stay at index 0 and 1, by which zoomChosen and setZoomText know them.
    cmbZoom->addItem(u"عرض صفحه"_s);
    cmbZoom->addItem(u"کل صفحه"_s);
    for (int percent : kPercents)
        cmbZoom->addItem(QString::number(percent) + u'%');
    cmbZoom->setMinimumContentsLength(8);
    lblError = new QLabel;
    lblError->setWordWrap(true);
    lblError->setStyleSheet(u"color: #b00020"_s);
    lblError->hide();
    pageView = new ReportPageView;

    m_toolRow = new QHBoxLayout;
    m_toolRow->addWidget(btnFirst);
    m_toolRow->addWidget(btnPrior);
    m_toolRow->addWidget(new QLabel(u"صفحه"_s));
    m_toolRow->addWidget(spnPage);
    m_toolRow->addWidget(lblPages);
    m_toolRow->addWidget(btnNext);
    m_toolRow->addWidget(btnLast);
    m_toolRow->addSpacing(16);
    m_toolRow->addWidget(new QLabel(u"بزرگنمايي"_s));
    m_toolRow->addWidget(cmbZoom);
    // The buttons ReportPreview adds to this row come after the stretch, at its far end.
    m_toolRow->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_toolRow);
    layout->addWidget(lblError);
    layout->addWidget(pageView, 1);

    connect(btnFirst, &QToolButton::clicked, this, [this] { setPage(0); });
    connect(btnPrior, &QToolButton::clicked, this, [this] { setPage(page() - 1); });
    connect(btnNext, &QToolButton::clicked, this, [this] { setPage(page() + 1); });
    connect(btnLast, &QToolButton::clicked, this, [this] { setPage(pageCount() - 1); });
    connect(spnPage, &QSpinBox::valueChanged, this, [this](int value) { setPage(value - 1); });
    connect(cmbZoom, &QComboBox::activated, this, &ReportPreviewPane::zoomChosen);
    connect(cmbZoom->lineEdit(), &QLineEdit::editingFinished, this, [this] { setZoomText(cmbZoom->currentText()); });
    // While a fit is on, the box keeps the fit's name though the zoom follows the window.
    connect(pageView, &ReportPageView::zoomChanged, this, [this](double zoom) {
        if (pageView->fit() == ReportPageView::Fit::None)
            cmbZoom->setEditText(QString::number(qRound(zoom * 100)) + u'%');
    });
    // The page keys turn pages rather than scroll inside one.
    const QList<std::pair<QKeySequence, std::function<void()>>> keys{
        {QKeySequence(Qt::Key_PageDown), [this] { setPage(page() + 1); }},
        {QKeySequence(Qt::Key_PageUp), [this] { setPage(page() - 1); }},
        {QKeySequence(Qt::Key_Home), [this] { setPage(0); }},
        {QKeySequence(Qt::Key_End), [this] { setPage(pageCount() - 1); }},
    };
    for (const auto &[key, action] : keys) {
        auto *shortcut = new QShortcut(key, pageView);
        // The keys need the focus in the page view, so Home and End keep their editing meaning in
        // the page and zoom boxes.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
    }
    setFocusProxy(pageView);
}

ReportPreviewPane::~ReportPreviewPane() = default;

void ReportPreviewPane::setReport(Report *report)
{
    m_report = report;
    pageView->setReport(report);
    showPageState();
}

// An error hides the page and shows its text instead; an empty one brings the page back.
void ReportPreviewPane::refresh(const QString &error)
{
    lblError->setText(error);
    lblError->setVisible(!error.isEmpty());
    pageView->setVisible(error.isEmpty());
    pageView->refresh();
    showPageState();
}

int ReportPreviewPane::page() const
{
    return pageView->page();
}

int ReportPreviewPane::pageCount() const
{
    return m_report && m_report->isPrepared() ? m_report->pageCount() : 0;
}

// The controls are set again even when the view clamps or ignores the number, so the page box
// shows the real page.
void ReportPreviewPane::setPage(int page)
{
    pageView->setPage(page);
    showPageState();
}

void ReportPreviewPane::showPageState()
{
    const int count = pageCount();
    const int current = page();
    // Without this, setMaximum and setValue could fire valueChanged and call setPage again.
    const QSignalBlocker quiet(spnPage);
    // The maximum goes first: with an old one of 3, page 5 would be cut to 3.
    spnPage->setMaximum(qMax(1, count));
    spnPage->setValue(current + 1);
    lblPages->setText(u"از %1"_s.arg(count));
    btnFirst->setEnabled(current > 0);
    btnPrior->setEnabled(current > 0);
    btnNext->setEnabled(current + 1 < count);
    btnLast->setEnabled(current + 1 < count);
}

void ReportPreviewPane::zoomChosen(int index)
{
    if (index == 0)
        pageView->setFit(ReportPageView::Fit::Width);
    else if (index == 1)
        pageView->setFit(ReportPageView::Fit::Page);
    else
        setZoomText(cmbZoom->itemText(index));
}

// "150 %" becomes 150 and then a zoom of 1.5; text that is no number, zero or less leaves the zoom
// as it was. The name of a fit typed in full works as if chosen from the list.
void ReportPreviewPane::setZoomText(const QString &text)
{
    const int fit = cmbZoom->findText(text);
    if (fit == 0 || fit == 1) {
        cmbZoom->setCurrentIndex(fit);
        zoomChosen(fit);
        return;
    }
    QString digits = text;
    digits.remove(u'%');
    bool ok = false;
    const double percent = digits.trimmed().toDouble(&ok);
    if (!ok || percent <= 0)
        return;
    // The fit goes off first, so that the zoomChanged handler writes the percentage and the next
    // resize keeps the zoom.
    pageView->setFit(ReportPageView::Fit::None);
    pageView->setZoom(percent / 100);
    // setZoom clamps, so 1000 shows as 800%, and it gives no signal when the zoom is unchanged;
    // the box is therefore written here too.
    cmbZoom->setEditText(QString::number(qRound(pageView->zoom() * 100)) + u'%');
}
