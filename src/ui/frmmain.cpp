/*
 * Builds the main window and keeps each open task form in a tab page of its own. A navigation row
 * either runs an action or has the task registry's factory make a form, which host_form wraps in a
 * page carrying the form's object name and a pointer back to it; find_tab and formOfPage rely on
 * those two. Tab changes meet in tabChanged, which moves the single close button to the active tab
 * and tells the form there that it became active. Both ways of closing a task go through
 * removePage, which works with the tab signals blocked, so activatePage has to follow it. Start-up
 * work waits for the first show.
 */
#include "frmmain.h"

#include "frmbime.h"
#include "home/homepage.h"

#include "base/apperror.h"
#include "data/messages.h"
#include "data/programsettings.h"
#include "data/sitestore.h"
#include "data/startup.h"
#include "data/tdm.h"
#include "frmtip.h"
#include "gridutils.h"
#include "programfonts.h"
#include "programlook.h"
#include "taskform.h"
#include "taskregistry.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int navigationWidth = 170;
// The strip's margins of 2 above and 3 below leave 54 pixels, exactly the banner's height.
constexpr int bottomStripHeight = 59;
// Characters of a form's title kept on its tab; the tooltip carries the full title.
constexpr int captionLength = 25;
// The dynamic property of a tab page that holds its form: host_form writes it and formOfPage reads
// it, so both must use this one key.
const char *const formProperty = "hostedForm";

// The banner at the right end of the bottom strip, drawn rather than loaded.
class Banner : public QWidget {
public:
    explicit Banner(QWidget *parent) : QWidget(parent) { setFixedSize(265, 54); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, width(), 0);
        g.setColorAt(0, QColor(0x2E, 0x5C, 0x8A));
        g.setColorAt(1, QColor(0x4A, 0x90, 0xC8));
        QPainterPath path;
        // The one-pixel inset leaves the antialiased edge of the rounded shape room inside the
        // widget.
        path.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
        p.fillPath(path, g);
        // A small spreadsheet grid: the program's sheets.
        p.setPen(QPen(QColor(255, 255, 255, 150), 1));
        const QRect grid(12, 12, 42, 30);
        p.drawRect(grid);
        // Two inner lines each way divide the 42 by 30 grid into three columns of 14 and three
        // rows of 10.
        for (int i = 1; i < 3; ++i)
            p.drawLine(grid.left(), grid.top() + i * 10, grid.right(), grid.top() + i * 10);
        for (int i = 1; i < 3; ++i)
            p.drawLine(grid.left() + i * 14, grid.top(), grid.left() + i * 14, grid.bottom());
        p.setPen(Qt::white);
        p.setFont(tahoma(11, true));
        p.setLayoutDirection(Qt::RightToLeft);
        // The text box starts at 64, clear of the grid that ends near 54, and stops 10 pixels
        // short of the right edge. AlignAbsolute is needed because the painter runs right to left,
        // where a plain AlignRight would be mirrored to the left.
        p.drawText(QRect(64, 4, width() - 74, 28), Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter,
                   u"حقوق و دستمزد"_s);
        p.setFont(tahoma(8, false));
        p.drawText(QRect(64, 28, width() - 74, 22), Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter,
                   u"ليست بيمه، فايل بانک و فيش حقوقي"_s);
    }
};

} // namespace

TfrmMain::TfrmMain(QWidget *parent) : QMainWindow(parent)
{
    // The flag is shared by all windows of the process, so a second main window does not register
    // the tasks again.
    static bool tasksRegistered = false;
    if (!tasksRegistered) {
        TaskRegistry::registerShippedTasks();
        tasksRegistered = true;
    }
    exitHandler = [](int code) { QCoreApplication::exit(code); };

    setWindowTitle(programCaption());
    setLayoutDirection(Qt::RightToLeft);
    setWindowState(Qt::WindowMaximized);

    auto *central = new QWidget(this);
    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    // Right to left: the first widget of the row stands at the right edge.
    row->addWidget(createNavigationBar());

    m_tabs = new QTabWidget(central);
    m_tabs->setObjectName(u"PageControl"_s);
    m_tabs->setMovable(true);
    m_tabs->setFont(tahoma(8, false));
    m_tabs->tabBar()->setStyleSheet(u"QTabBar::tab { width: 150px; padding: 4px 8px; background: #E4ECF7;"
                                    " border: 1px solid #9DB3D0; border-bottom: none; margin-left: 2px; }"
                                    "QTabBar::tab:selected { font-weight: bold; background: #FFFFFF; }"_s);
    m_home = new HomePage;
    connect(m_home, &HomePage::taskRequested, this, &TfrmMain::openNavigationItem);
    connect(m_home, &HomePage::monthRequested, this, &TfrmMain::openMonth);
    m_tabs->addTab(m_home, u"صفحه اصلي"_s);
    row->addWidget(m_tabs, 1);
    outer->addLayout(row, 1);
    outer->addWidget(createBottomStrip());
    setCentralWidget(central);

    // The button has no parent yet: tabChanged hands it to the tab bar when a task's tab becomes
    // active and takes it back for the page named "main".
    m_closeButton = new QToolButton;
    m_closeButton->setObjectName(u"closeTabButton"_s);
    m_closeButton->setAutoRaise(true);
    m_closeButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_closeButton->setIconSize(QSize(10, 10));
    m_closeButton->setFixedSize(16, 16);
    m_closeButton->hide();
    connect(m_closeButton, &QToolButton::clicked, this, &TfrmMain::closeActiveTab);
    // Connected only now, after the home tab was added and the button exists; the first addTab
    // changes the current index, and tabChanged uses m_closeButton without a null check.
    connect(m_tabs, &QTabWidget::currentChanged, this, &TfrmMain::tabChanged);

    // The window sees every key press before its controls.
    qApp->installEventFilter(new EnterFocusFilter(this));
}

// Deletes what no parent widget would: the tip window, created without a parent, and the close
// button while it is detached. On a task's tab the button belongs to the tab bar, which deletes
// it. m_tip is a QPointer, so a tip that is already gone reads as null.
TfrmMain::~TfrmMain()
{
    if (m_tip)
        delete m_tip.data();
    if (m_closeButton && !m_closeButton->parent())
        delete m_closeButton;
}

QWidget *TfrmMain::createNavigationBar()
{
    auto *bar = new QWidget;
    bar->setObjectName(u"NavigationBar"_s);
    bar->setFixedWidth(navigationWidth);
    bar->setAttribute(Qt::WA_StyledBackground);
    // The palette's colours are read once, here, and written into the style sheet as fixed names.
    const QColor face = palette().color(QPalette::Button);
    const QColor shadow = palette().color(QPalette::Dark);
    bar->setStyleSheet(
        u"#NavigationBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2); }"_s.arg(
            face.name(), shadow.name()));
    auto *layout = new QVBoxLayout(bar);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(0);

    auto *group = new QLabel(u"عمليات"_s, bar);
    group->setObjectName(u"NavigationGroup"_s);
    group->setFont(tahoma(8, true));
    group->setFixedHeight(25);
    group->setIndent(6);
    group->setStyleSheet(u"background: #3A6EA5; color: white; border-radius: 2px;"_s);
    layout->addWidget(group);

    m_navBar = new QListWidget(bar);
    m_navBar->setObjectName(u"NavigationItems"_s);
    m_navBar->setFont(tahoma(8, true));
    m_navBar->setSelectionMode(QAbstractItemView::SingleSelection);
    m_navBar->setFrameShape(QFrame::NoFrame);
    m_navBar->setStyleSheet(u"QListWidget { background: transparent; }"
                            "QListWidget::item { padding-right: 14px; }"
                            "QListWidget::item:selected { background: #CFE0F4; color: black; }"_s);
    // The rows are added in the order of navItems(), so a list row can be used directly as an
    // index in openNavigationItem. The item width of 162 is the bar's 170 less its two 4-pixel
    // margins.
    for (const NavItem &item : navItems()) {
        auto *w = new QListWidgetItem(item.caption, m_navBar);
        w->setSizeHint(QSize(navigationWidth - 8, 25));
    }
    // Mouse clicks come through itemClicked and the keyboard through itemActivated. A double click
    // may raise both; for a form item the second call just finds the tab that the first one
    // opened.
    connect(m_navBar, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { openNavigationItem(m_navBar->row(item)); });
    connect(m_navBar, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { openNavigationItem(m_navBar->row(item)); });
    layout->addWidget(m_navBar, 1);
    return bar;
}

QWidget *TfrmMain::createBottomStrip()
{
    auto *strip = new QWidget;
    strip->setObjectName(u"BottomStrip"_s);
    strip->setFixedHeight(bottomStripHeight);
    strip->setAutoFillBackground(true);
    QPalette pal = strip->palette();
    pal.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    strip->setPalette(pal);
    auto *layout = new QHBoxLayout(strip);
    layout->setContentsMargins(0, 2, 0, 3);
    layout->addWidget(new Banner(strip)); // right end
    layout->addStretch(1);
    return strip;
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Show events come again whenever the window is hidden and shown, but the start-up sequence
    // may run only once. tabChanged reads the same flag before it reloads the home page.
    if (m_shown)
        return;
    m_shown = true;
    // After the window is up, inside the event loop, so that ending the program works.
    QTimer::singleShot(0, this, &TfrmMain::FormShow);
}

// The order matters: the home page is loaded and the tip setting read only after the start-up
// sequence has succeeded. A missing database ends the program through exitHandler; an AppError
// leaves the window open, without a loaded board or a tip.
void TfrmMain::FormShow()
{
    try {
        if (run_startup_sequence(DM()) == StartupResult::MissingDatabase) {
            exitHandler(0);
            return;
        }
    } catch (const AppError &e) {
        // A damaged database: the engine's message, and start-up stops here.
        MessageDialog(e.message(), TMsgDlgType::mtError, mbOKOnly, 0);
        return;
    }
    m_home->reload();
    bool tipAtStart = true;
    try {
        tipAtStart = ProgramSettings::flag(DM(), u"show_tip"_s);
    } catch (const AppError &) {
        // A setting that cannot be read counts as switched on, and start-up goes on.
        tipAtStart = true;
    }
    if (tipAtStart)
        showTip();
}

// The insurance form of a board cell: its workshop's settings, then the cell's month.
void TfrmMain::openMonth(qint64 siteCode, const QString &ym)
{
    const QList<NavItem> &items = navItems();
    for (int row = 0; row < items.size(); ++row) {
        if (items.at(row).formName != u"frmBime"_s)
            continue;
        // This may return without opening anything, for instance when no workshop is defined. The
        // current page then holds no TfrmBime, the cast below gives null and the month is dropped.
        // A form that is already open is reused and gets the new workshop and month.
        openNavigationItem(row);
        if (auto *form = qobject_cast<TfrmBime *>(formOfPage(m_tabs->currentWidget())))
            form->showSiteMonth(QString::number(siteCode), ym);
        return;
    }
}

void TfrmMain::showTip()
{
    m_tip = new TfrmTip;
    // Once the tip is closed the last tab is activated through activatePage, so tabChanged runs
    // even if that tab was current all along.
    connect(m_tip, &TfrmTip::closed, this, [this] { activatePage(m_tabs->count() - 1); });
    m_tip->show();
}

// Rows outside the list are ignored. An item without a form name is an action and never gets a
// tab; the others pass the factory and workshop checks before an open tab is looked for or a form
// is made.
void TfrmMain::openNavigationItem(int row)
{
    if (row < 0 || row >= navItems().size())
        return;
    const NavItem &item = navItems()[row];
    if (item.formName.isEmpty()) {
        if (auto action = TaskRegistry::action(item.opens))
            action();
        return;
    }
    const TaskFactory factory = TaskRegistry::factory(item.opens);
    if (!factory)
        return; // the form of this item is not part of the program yet
    try {
        if (item.needsSite) {
            if (SiteStore(DM()).codes(1).isEmpty()) {
                ShowInformation(
                    u"ابتدا لازم است سايت معرفي شود ، از منوي \"مشخصات کارگاه\" نسبت به معرفي کارگاه يا کارگاههاي خود اقدام نماييد"_s);
                return;
            }
        }
    } catch (const AppError &e) {
        MessageDialog(e.message(), TMsgDlgType::mtError, mbOKOnly, 0);
        return;
    }
    // Looking by name before calling the factory keeps it to one tab per form name.
    if (find_tab(item.formName))
        return;
    TaskForm *form = factory();
    // The name must be set before host_form, which copies it to the page where find_tab looks for
    // it. The kind also has to be there before the form is shown: TfrmPayList, for one, picks its
    // captions by it in FormShow.
    form->setObjectName(item.formName);
    if (!item.kind.isEmpty())
        form->kind = item.kind;
    host_form(form, item.framed);
    form->OnClose = [this](TaskForm *f) { hosted_form_close(f); };
}

// Brings the page of that name to the front and returns true; false leaves the current tab as it
// was. The switch goes through the normal signal, so tabChanged follows unless the page was
// already current.
bool TfrmMain::find_tab(const QString &formName)
{
    for (int i = 0; i < m_tabs->count(); ++i) {
        if (m_tabs->widget(i)->objectName() == formName) {
            m_tabs->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

void TfrmMain::host_form(TaskForm *form, bool framed)
{
    auto *page = new QWidget;
    page->setObjectName(form->objectName());
    page->setProperty(formProperty, QVariant::fromValue<QObject *>(form));
    auto *layout = new QVBoxLayout(page);
    // Read before the scroll area takes the form over, because a resizable scroll area changes the
    // form's size to fit its viewport.
    const QSize designed = form->size();
    // The form scrolls inside its tab rather than grow the main window past a
    // small screen: the tab asks no more room of the window than a scroll area does.
    auto *scroller = new QScrollArea;
    scroller->setObjectName(form->objectName() + u"Scroller"_s);
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidget(form);
    if (framed) {
        // A panel of the form's designed size at most, centred, whose 3-pixel
        // border shows in the frame colour; on a smaller tab it shrinks with it.
        auto *panel = new QWidget(page);
        panel->setObjectName(form->objectName() + u"Frame"_s);
        panel->setAutoFillBackground(true);
        QPalette pal = panel->palette();
        pal.setColor(QPalette::Window, QColor(0xFF, 0x95, 0x95));
        panel->setPalette(pal);
        // A form designed 640 by 520 gets a panel of at most 646 by 506: the two 3-pixel borders
        // are added to the width and 14 is taken off the height, which never goes below a maximum
        // of 60.
        panel->setMaximumSize(designed.width() + 6, qMax(designed.height() - 14, 60));
        panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        auto *inner = new QVBoxLayout(panel);
        inner->setContentsMargins(3, 3, 3, 3);
        inner->addWidget(scroller);
        auto *centred = new QHBoxLayout;
        // The spacers have no stretch and the panel has 1, so the panel takes the width first;
        // only what is left beyond its maximum goes to the two sides and centres it.
        centred->addStretch(0);
        centred->addWidget(panel, 1);
        centred->addStretch(0);
        layout->setContentsMargins(0, 10, 0, 0);
        layout->addLayout(centred, 1);
    } else {
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(scroller);
    }
    // Makes the form an ordinary child widget instead of a window. Changing window flags can hide
    // a widget, so show() comes afterwards.
    form->setWindowFlags(Qt::Widget);
    const int index = m_tabs->addTab(page, form->windowTitle().left(captionLength));
    m_tabs->setTabToolTip(index, form->windowTitle());
    form->show();
    // Switching to the new page raises currentChanged, and through it tabChanged puts the close
    // button on this tab.
    m_tabs->setCurrentIndex(index);
}

TaskForm *TfrmMain::formOfPage(QWidget *page)
{
    // A page without the property yields an empty variant and so a null form, as a null page does.
    return page ? qobject_cast<TaskForm *>(page->property(formProperty).value<QObject *>()) : nullptr;
}

QToolButton *TfrmMain::activeCloseButton() const
{
    // isHidden() reports only an explicit hide, so the answer holds even while the main window
    // itself is not on screen.
    return m_closeButton->isHidden() ? nullptr : m_closeButton;
}

void TfrmMain::tabChanged(int index)
{
    QTabBar *bar = m_tabs->tabBar();
    const auto side = QTabBar::ButtonPosition(style()->styleHint(QStyle::SH_TabBar_CloseButtonPosition, nullptr, bar));
    // The tabs can be dragged and the previous index is not passed in, so all of them are searched
    // for the button before it is given to the new one.
    for (int i = 0; i < bar->count(); ++i) {
        if (bar->tabButton(i, side) == m_closeButton)
            bar->setTabButton(i, side, nullptr);
    }
    QWidget *page = m_tabs->widget(index);
    if (!page || page->objectName() == u"main"_s) {
        m_closeButton->setParent(nullptr);
        m_closeButton->hide();
        // Before the first show the reload is skipped, as the start-up sequence has not run yet.
        if (page == m_home && m_shown)
            m_home->reload(); // a task may have written a file since
    } else {
        bar->setTabButton(index, side, m_closeButton);
        m_closeButton->show();
    }
    if (index != 0) {
        if (TaskForm *form = formOfPage(page)) {
            // The form is told of its activation by a key-name event. sendEvent delivers it before
            // returning and does not take ownership, so it can live on the stack.
            KeyNameEvent message(u"f5"_s);
            QCoreApplication::sendEvent(form, &message);
        }
    }
}

// Makes the page of that index active and tells it so exactly once.
void TfrmMain::activatePage(int index)
{
    // Callers may pass an index just outside the range: closing the tab at index 0 asks for -1 and
    // gets 0.
    index = qBound(0, index, m_tabs->count() - 1);
    {
        // setCurrentIndex signals only when the index really changes. With the signal blocked and
        // tabChanged called by hand, the page is told once in either case.
        const QSignalBlocker blocker(m_tabs);
        m_tabs->setCurrentIndex(index);
    }
    tabChanged(index);
}

// Takes the page out without announcing the tab that becomes current in its place; the caller must
// do that with activatePage.
void TfrmMain::removePage(QWidget *page)
{
    const QSignalBlocker blocker(m_tabs);
    const int index = m_tabs->indexOf(page);
    QTabBar *bar = m_tabs->tabBar();
    const auto side = QTabBar::ButtonPosition(style()->styleHint(QStyle::SH_TabBar_CloseButtonPosition, nullptr, bar));
    // QTabBar deletes the button widgets of a tab it removes, so the only close button has to be
    // detached first.
    if (index >= 0 && bar->tabButton(index, side) == m_closeButton) {
        bar->setTabButton(index, side, nullptr);
        m_closeButton->setParent(nullptr);
        m_closeButton->hide();
    }
    if (index >= 0)
        m_tabs->removeTab(index);
    // removeTab leaves the page itself alive. Deleting it later takes the scroll area and the form
    // along.
    page->hide();
    page->deleteLater(); // the form may still be inside one of its own handlers
}

// Handles a form that closes itself. Its tab need not be the current one, so the page is searched
// for by form; afterwards the last tab becomes active.
void TfrmMain::hosted_form_close(TaskForm *form)
{
    for (int i = 0; i < m_tabs->count(); ++i) {
        if (formOfPage(m_tabs->widget(i)) == form) {
            form->OnClose = nullptr;
            removePage(m_tabs->widget(i));
            break;
        }
    }
    activatePage(m_tabs->count() - 1);
}

void TfrmMain::closeActiveTab()
{
    QWidget *page = m_tabs->currentWidget();
    if (!page || page->objectName() == u"main"_s)
        return;
    // Taken before the removal, which shifts the current index. The tab to the left follows:
    // closing tab 3 activates tab 2.
    const int index = m_tabs->currentIndex();
    if (TaskForm *form = formOfPage(page)) {
        if (!form->CloseQuery())
            return; // the form refuses: its tab stays
        // This path removes the page itself, so the callback is cleared to keep hosted_form_close
        // from handling the same form as well.
        form->OnClose = nullptr;
        form->hide();
    }
    removePage(page);
    activatePage(index - 1);
}
