#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>

class HomePage;
class QListWidget;
class QTabWidget;
class QToolButton;
class TaskForm;
#include "frmtip.h"

// The main window: the navigation bar on the right, the tab pages of the open
// tasks, and the bottom strip. The set of open task forms is the set of its tabs.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;

    // How the start-up sequence ends the program when payroll.db is missing;
    // QCoreApplication::exit unless a test replaces it.
    std::function<void(int)> exitHandler;

    // The navigation item of that row, as if clicked.
    void openNavigationItem(int row);

    QTabWidget *tabs() const { return m_tabs; }
    QListWidget *navigationBar() const { return m_navBar; }
    TfrmTip *tipWindow() const { return m_tip; }
    // The embedded form of a tab page; null for `main`.
    static TaskForm *formOfPage(QWidget *page);
    // The close button of the active tab (null when `main` is active).
    QToolButton *activeCloseButton() const;

    // The start-up sequence; runs once, when the window is first shown.
    void FormShow();
    bool find_tab(const QString &formName);
    void host_form(TaskForm *form, bool framed);
    void hosted_form_close(TaskForm *form);
    // The close button of the active tab.
    void closeActiveTab();
    // The home page with the month board.
    HomePage *homePage() const { return m_home; }
    // The insurance form for that workshop and month (a double-click on the board).
    void openMonth(qint64 siteCode, const QString &ym);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *createNavigationBar();
    QWidget *createBottomStrip();
    void tabChanged(int index);
    void activatePage(int index);
    void removePage(QWidget *page);
    void showTip();

    QListWidget *m_navBar = nullptr;
    HomePage *m_home = nullptr;
    QTabWidget *m_tabs = nullptr;
    QToolButton *m_closeButton = nullptr;
    QPointer<TfrmTip> m_tip;
    bool m_shown = false;
};
