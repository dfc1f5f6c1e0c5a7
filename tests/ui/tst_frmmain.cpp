/*
 * Drives the main window through Qt Test, with small probe forms standing where the real task
 * forms would open and scripted dialogs answering in place of message boxes. Most tests begin with
 * start(), which builds the test folder, the dialogs and the window in that order, then use open()
 * to click through the navigation bar and get the form on the current tab. cleanup() takes the
 * three down in reverse order after each test. Two tests go without start(): one needs the real
 * dialog and the real exit, the other runs the built program as a separate process.
 */
#include "data/tdm.h"
#include "frmmain.h"
#include "gridutils.h"
#include "guidialogs.h"
#include "scripteddialogs.h"
#include "taskform.h"
#include "taskregistry.h"
#include "testfolder.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScrollArea>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// A task form of the test's own: records the key names it is sent and may
// refuse to close.
class ProbeForm : public TaskForm {
public:
    explicit ProbeForm(const QString &caption)
    {
        setWindowTitle(caption);
        // hostingAndCaptions() counts on this width: 500 plus 3 pixels of frame on both sides
        // gives the 506 it expects.
        resize(500, 400);
        auto *layout = new QVBoxLayout(this);
        // Qt's focus chain follows the order of creation, so first must be created just before
        // second for enterMovesFocus() to find second next in line.
        first = new QLineEdit(this);
        second = new QLineEdit(this);
        table = new QTableView(this);
        // The table is the model's parent and deletes it; the 2 by 2 cells give enterMovesFocus()
        // a real cell to make current.
        auto *model = new QStandardItemModel(2, 2, table);
        table->setModel(model);
        memo = new QPlainTextEdit(this);
        for (QWidget *w : {static_cast<QWidget *>(first), static_cast<QWidget *>(second), static_cast<QWidget *>(table),
                           static_cast<QWidget *>(memo)})
            layout->addWidget(w);
    }
    // Key names pile up in the order they arrive, so a test clears the list before the step it
    // wants to observe.
    void MessageReceiver(const QString &keyName) override { keys << keyName; }
    bool CloseQuery() override { return !refuseClose; }

    QStringList keys;
    // Can be switched while the form is open: closingTabs() has the same form first refuse and
    // then agree.
    bool refuseClose = false;
    QLineEdit *first, *second;
    QTableView *table;
    QPlainTextEdit *memo;
};

// Rows of the navigation bar.
enum { rowSite = 0, rowMapping = 1, rowBime = 2, rowTax = 4, rowPayList = 7, rowFish = 8 };

// Must stay longer than 25 characters, or the check of the shortened tab text would prove nothing.
QString longCaption()
{
    return u"تهيه ديسکت بيمه براي کارگاههاي تحت پوشش سازمان"_s;
}

} // namespace

// One object runs all the slots, so whatever a test leaves in the members is still there for the
// next one unless init() or cleanup() removes it.
class TestFrmMain : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<TfrmMain> main;
    // Codes the window wanted to exit with, oldest first; an empty list means that it never asked
    // to end the program.
    QList<int> exitCodes;

    // With false the folder has no Payroll.db, which is the case missingDatabaseEndsWithZero()
    // needs.
    void start(bool withDatabase = true)
    {
        // The folder and the dialogs must be in place before the window, which works on both of
        // them.
        folder = std::make_unique<TestFolder>(withDatabase);
        dialogs = std::make_unique<ScriptedDialogs>();
        main = std::make_unique<TfrmMain>();
        // Records the code instead of ending the process, so the test can go on and compare it.
        main->exitHandler = [this](int code) { exitCodes << code; };
        // The probes are registered under the names of real tasks, so the navigation bar opens
        // them by its normal path. TfrmPayList serves two rows, the payroll list and the payslips.
        TaskRegistry::registerTask(u"TfrmSite"_s, [] { return new ProbeForm(u"مشخصات کارگاه"_s); });
        TaskRegistry::registerTask(u"TfrmBime"_s, [] { return new ProbeForm(longCaption()); });
        TaskRegistry::registerTask(u"TfrmExcelMapping"_s, [] { return new ProbeForm(u"تطبيق ستونها"_s); });
        TaskRegistry::registerTask(u"TfrmPayList"_s, [] { return new ProbeForm(u"ليست حقوق"_s); });
    }
    // Opens a row and returns the form on the tab that is then current. Use it only for rows whose
    // task start() registered: the static_cast is unchecked, and a row that opens nothing leaves
    // another page current.
    ProbeForm *open(int row)
    {
        main->openNavigationItem(row);
        return static_cast<ProbeForm *>(TfrmMain::formOfPage(main->tabs()->currentWidget()));
    }
    ProbeForm *formAt(int index) { return static_cast<ProbeForm *>(TfrmMain::formOfPage(main->tabs()->widget(index))); }

private slots:
    // The codes of an earlier test would otherwise be counted in this one.
    void init() { exitCodes.clear(); }
    void cleanup()
    {
        // Reverse order of start(): the window goes first, while its dialogs and its database
        // folder still exist.
        main.reset();
        dialogs.reset();
        folder.reset();
    }

    // Also guards the row numbers used by the other tests: they are places in this caption list,
    // so row 7 is the payroll list and row 8 the payslips. Moving an item means changing the enum
    // too.
    void windowLayout()
    {
        start();
        QCOMPARE(main->windowTitle(), u"حقوق و دستمزد مبتني بر اکسل"_s);
        QCOMPARE(main->layoutDirection(), Qt::RightToLeft);
        QStringList captions;
        for (int i = 0; i < main->navigationBar()->count(); ++i)
            captions << main->navigationBar()->item(i)->text();
        QCOMPARE(captions,
                 (QStringList{u"مشخصات کارگاه"_s, u"تطبيق ستونها"_s, u"تهيه ديسکت بيمه"_s, u"تهيه فايل بانک"_s,
                              u"تهيه فايل دارائي"_s, u"نمايش محتواي فايل بيمه"_s, u"بانک"_s, u"ليست حقوق"_s,
                              u"فيش حقوقي"_s, u"بروز رساني اينترنتي"_s, u"تنظيمات"_s, u"راهنماي نرم افزار"_s}));
        QCOMPARE(main->tabs()->count(), 1);
        QCOMPARE(main->tabs()->widget(0)->objectName(), u"main"_s);
        QCOMPARE(main->tabs()->tabText(0), u"صفحه اصلي"_s);
        // Only the start page is open, and it cannot be closed.
        QVERIFY(!main->activeCloseButton());
    }

    // Start-up on the shipped database: the counter grows and the tip shows.
    void startupShowsTip()
    {
        start();
        folder->connect();
        // Read before the window is shown, because start-up itself raises the counter.
        const int before = folder->dm().get_parameter_value(u"run_num"_s).toInt();
        // Start-up is to open the database by itself, as it does in the program.
        folder->dm().disconnectDatabase();
        main->show();
        // The tip may come up only after show() has returned, so its window is polled for.
        QTRY_VERIFY(main->tipWindow() && main->tipWindow()->isVisible());
        QVERIFY(main->tipWindow()->windowFlags() & Qt::WindowStaysOnTopHint);
        // A modal tip would block the main window behind it.
        QVERIFY(!main->tipWindow()->isModal());
        QVERIFY(!main->tipWindow()->tipText().isEmpty());
        QCOMPARE(folder->dm().get_parameter_value(u"run_num"_s).toInt(), before + 1);
        QCOMPARE(folder->dm().rep_path, folder->path() + u"reports/"_s);
        QVERIFY(dialogs->shown.isEmpty());

        // Closing the tip activates the last tab.
        open(rowSite);
        // Goes back to the start page first; otherwise tab 1 would already be current and the jump
        // on closing the tip could not be seen.
        main->tabs()->setCurrentIndex(0);
        main->tipWindow()->close();
        QCOMPARE(main->tabs()->currentIndex(), 1);
    }

    void tipNeverRepeatsTheLastOne()
    {
        start();
        folder->connect();
        TfrmTip tip;
        tip.show();
        int last = tip.lastId();
        QVERIFY(last != 0);
        // Each tip is compared only with the one just before it, so an id may come back after
        // another has been shown in between.
        for (int i = 0; i < 20; ++i) {
            tip.load_tip();
            QVERIFY(tip.lastId() != last);
            QVERIFY(!tip.tipText().isEmpty());
            last = tip.lastId();
        }
        // An empty tip table: an empty text.
        QSqlQuery q(folder->dm().UniConnection1());
        // With no rows left load_tip() has nothing to choose from and must clear the old text
        // rather than leave it standing.
        QVERIFY(q.exec(u"delete from tip"_s));
        tip.load_tip();
        QCOMPARE(tip.tipText(), QString());
    }

    void openingTwiceBringsTheTabForward()
    {
        start();
        ProbeForm *site = open(rowSite);
        QVERIFY(site);
        // Text typed into the form shows later that the same form came back with its state, not a
        // new one with the same caption.
        site->first->setText(u"حالت فرم"_s);
        ProbeForm *bime = open(rowBime);
        QVERIFY(bime != site);
        QCOMPARE(open(rowSite), site);
        // The start page, the workshop and the insurance tab: the second opening of the workshop
        // added none.
        QCOMPARE(main->tabs()->count(), 3);
        QCOMPARE(main->tabs()->currentWidget()->objectName(), u"frmSite"_s);
        QCOMPARE(site->first->text(), u"حالت فرم"_s);
        // The tax office item says plainly that its file is not in this version, and opens nothing.
        main->openNavigationItem(rowTax);
        // Still three tabs, so the refused item left no empty page behind.
        QCOMPARE(main->tabs()->count(), 3);
        QVERIFY2(dialogs->lastText().contains(u"در اين نسخه نرم افزار نيست"_s), qPrintable(dialogs->lastText()));
    }

    void hostingAndCaptions()
    {
        start();
        ProbeForm *bime = open(rowBime);
        // Tab texts are cut to 25 characters; the full caption is longer.
        QCOMPARE(main->tabs()->tabText(main->tabs()->currentIndex()), longCaption().left(25));
        QCOMPARE(bime->objectName(), u"frmBime"_s);
        // Framed: a panel in the frame colour, 3 pixels around the form, at
        // most the form's designed size; the form scrolls inside it.
        auto *scroller = qobject_cast<QScrollArea *>(bime->parentWidget()->parentWidget());
        QVERIFY(scroller);
        QWidget *panel = scroller->parentWidget();
        QCOMPARE(panel->objectName(), u"frmBimeFrame"_s);
        QCOMPARE(panel->palette().color(QPalette::Window), QColor(0xFF, 0x95, 0x95));
        // The form's 500 pixels plus 2 times 3 for the frame.
        QCOMPARE(panel->maximumWidth(), 506);
        // Plain: in a scroll area straight on the page.
        ProbeForm *site = open(rowSite);
        auto *siteScroller = qobject_cast<QScrollArea *>(site->parentWidget()->parentWidget());
        QVERIFY(siteScroller);
        // No panel in between here: the scroll area's parent is the page itself.
        QCOMPARE(siteScroller->parentWidget(), main->tabs()->currentWidget());
        // One form class, two tasks, told apart by kind.
        ProbeForm *list = open(rowPayList);
        // Both rows run the same factory, yet each must get its own form and tab; only kind and
        // the object name tell them apart.
        ProbeForm *fish = open(rowFish);
        QVERIFY(list != fish);
        QCOMPARE(list->kind, u"list"_s);
        QCOMPARE(fish->kind, u"fish"_s);
        QCOMPARE(fish->objectName(), u"frmFish"_s);
        // The start page plus the four forms opened above.
        QCOMPARE(main->tabs()->count(), 5);
    }

    void switchingTabsSendsF5ToTheTaskOnly()
    {
        start();
        ProbeForm *site = open(rowSite);
        ProbeForm *bime = open(rowBime);
        // Opening the tabs also switched between them, so keys sent on the way are dropped before
        // counting.
        site->keys.clear();
        bime->keys.clear();
        // Tab 0 is the start page, 1 the workshop and 2 the insurance form, in the order of
        // opening.
        main->tabs()->setCurrentIndex(1);
        QCOMPARE(site->keys, QStringList{u"f5"_s});
        main->tabs()->setCurrentIndex(0); // main: nobody is told
        QCOMPARE(site->keys.size(), 1);
        QCOMPARE(bime->keys.size(), 0);
        main->tabs()->setCurrentIndex(2);
        QCOMPARE(bime->keys, QStringList{u"f5"_s});
        // A task tab dragged to the first place is told nothing.
        main->tabs()->tabBar()->moveTab(1, 0);
        main->tabs()->setCurrentIndex(1);
        site->keys.clear();
        // The workshop form does become current, but at place 0 it gets no F5: the place of the
        // tab decides, not which page it holds.
        main->tabs()->setCurrentIndex(0);
        QVERIFY(main->tabs()->currentWidget()->isAncestorOf(site));
        QVERIFY(site->keys.isEmpty());
    }

    void closingTabs()
    {
        start();
        ProbeForm *site = open(rowSite);
        // QPointer turns null when the form is deleted, which is how the test sees that closing a
        // tab also destroys its form.
        QPointer<ProbeForm> bime = open(rowBime);
        QVERIFY(main->activeCloseButton());
        main->tabs()->setCurrentIndex(0);
        QVERIFY(!main->activeCloseButton()); // main never shows one

        // A form that refuses keeps its tab.
        main->tabs()->setCurrentIndex(2);
        bime->refuseClose = true;
        // CloseQuery() answers false now, so the click must change nothing.
        main->activeCloseButton()->click();
        QCOMPARE(main->tabs()->count(), 3);
        bime->refuseClose = false;
        // Leaves just the F5 of the coming switch, so that a second one would show up in the list.
        site->keys.clear();
        main->activeCloseButton()->click();
        QCOMPARE(main->tabs()->count(), 2);
        QCOMPARE(main->tabs()->currentIndex(), 1);  // the tab before it
        QCOMPARE(site->keys, QStringList{u"f5"_s}); // told once
        // Deletion may wait for the event loop, so it is polled for and not checked at once.
        QTRY_VERIFY(bime.isNull());

        // Closing from inside: the last tab becomes active.
        QPointer<ProbeForm> closing = site;
        // The form closes itself here, with no click on the tab's button, and its tab must go all
        // the same.
        QVERIFY(site->Close());
        QCOMPARE(main->tabs()->count(), 1);
        QCOMPARE(main->tabs()->currentWidget()->objectName(), u"main"_s);
        QVERIFY(!main->activeCloseButton());
        QTRY_VERIFY(closing.isNull());

        // The last task tab closed by its button leaves main active.
        open(rowSite);
        main->activeCloseButton()->click();
        QCOMPARE(main->tabs()->count(), 1);
        QCOMPARE(main->tabs()->currentIndex(), 0);
        QVERIFY(!main->activeCloseButton());
    }

    void mappingNeedsAWorkshop()
    {
        start();
        folder->connect();
        QSqlQuery q(folder->dm().UniConnection1());
        // Without a workshop there is nothing to map columns for, so the item must give a message
        // and open no tab.
        QVERIFY(q.exec(u"delete from site"_s));
        main->openNavigationItem(rowMapping);
        QCOMPARE(main->tabs()->count(), 1);
        QCOMPARE(
            dialogs->texts(),
            QStringList{
                u"ابتدا لازم است سايت معرفي شود ، از منوي \"مشخصات کارگاه\" نسبت به معرفي کارگاه يا کارگاههاي خود اقدام نماييد"_s});
        QCOMPARE(dialogs->shown[0].kind, TMsgDlgType::mtInformation);
        // One row is enough; the same item is then tried again in the same window, so the check is
        // made at each opening.
        QVERIFY(q.exec(u"insert into site (site_code, site_name) values (7, 'کارگاه')"_s));
        main->openNavigationItem(rowMapping);
        QCOMPARE(main->tabs()->currentWidget()->objectName(), u"frmExcelMapping"_s);
    }

    void missingDatabaseEndsWithZero()
    {
        start(false);
        // Calls the start-up step directly, without showing the window, so its results can be
        // compared as soon as it returns.
        main->FormShow();
        QCOMPARE(dialogs->texts(),
                 QStringList{
                     u"در مسيري که نرم افزار نصب شده است ، فايل Payroll.db وجود ندارد ، نرم افزار قابل اجرا نيست"_s});
        QCOMPARE(exitCodes, QList<int>{0});
        // Start-up ended before the tip.
        QVERIFY(!main->tipWindow());
    }

    // The same with the real dialog and the real exit: answering the message
    // ends the event loop with 0.
    void missingDatabaseRealDialog()
    {
        TestFolder empty(false);
        GuiDialogs gui;
        // The provider is shared by the whole process and gui is a local object, so the previous
        // one is kept to be put back.
        DialogProvider *previous = setDialogProvider(&gui);
        TfrmMain window;
        QString text;
        // Runs start-up from inside the loop below, since an exit has an effect only on a loop
        // that is already running.
        QTimer::singleShot(0, &window, [&window] { window.FormShow(); });
        QTimer answer;
        // FormShow() is held up by the modal message, but timers still fire in the dialog's own
        // loop. The text is read before Return closes the dialog.
        connect(&answer, &QTimer::timeout, [&text] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                if (auto *label = modal->findChild<QLabel *>(u"Message"_s))
                    text = label->text();
                QTest::keyClick(modal, Qt::Key_Return);
            }
        });
        answer.start(20);
        // Limits the wait: if nothing ends the loop within 10 seconds it returns 99, and the
        // comparison with 0 fails instead of hanging.
        QTimer::singleShot(10000, [] { QCoreApplication::exit(99); });
        QEventLoop loop;
        // QCoreApplication::exit() also ends a local QEventLoop and hands it the code, so the
        // program's exit code arrives here.
        QCOMPARE(loop.exec(), 0);
        QVERIFY(text.contains(u"Payroll.db"_s));
        QVERIFY(!window.tipWindow());
        setDialogProvider(previous);
    }

    void damagedDatabaseShowsTheEngineError()
    {
        start();
        {
            folder->connect();
            QSqlQuery q(folder->dm().UniConnection1());
            // The file itself stays, so start-up gets past the check for a missing database and
            // fails only when it needs this table.
            QVERIFY(q.exec(u"drop table site"_s));
            folder->dm().disconnectDatabase();
        }
        main->FormShow();
        QCOMPARE(dialogs->shown.size(), 1);
        QCOMPARE(dialogs->shown[0].kind, TMsgDlgType::mtError);
        QVERIFY2(dialogs->lastText().contains(u"site"_s), qPrintable(dialogs->lastText()));
        // In contrast to the missing file, a damaged database does not ask for the program to end.
        QVERIFY(exitCodes.isEmpty());
        QVERIFY(!main->tipWindow()); // start-up stopped; the window stays
    }

    // Enter moves on from a plain edit field but stays in a grid and in a memo, where the key has
    // a meaning of its own.
    void enterMovesFocus()
    {
        start();
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        QTRY_VERIFY(main->tipWindow());
        // The tip is closed before the form opens, because closing it activates the last tab and
        // it would compete for the focus.
        main->tipWindow()->close();
        ProbeForm *site = open(rowSite);
        main->activateWindow();
        // QApplication::focusWidget() gives a result only while one of the program's windows is
        // active.
        QVERIFY(QTest::qWaitForWindowActive(main.get()));

        site->first->setFocus();
        QTest::keyClick(site->first, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), site->second);

        site->table->setFocus();
        site->table->setCurrentIndex(site->table->model()->index(0, 0));
        QTest::keyClick(site->table, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), site->table);
        QVERIFY(IsGridFocused());

        site->memo->setFocus();
        QTest::keyClick(site->memo, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), site->memo);
        QCOMPARE(site->memo->toPlainText(), u"\n"_s); // the key still reaches the memo
        QVERIFY(!IsGridFocused());
    }

    // The real program on the offscreen platform starts, gets through start-up
    // and stays up.
    void programStaysUp()
    {
        TestFolder copy;
        copy.connect();
        const int before = copy.dm().get_parameter_value(u"run_num"_s).toInt();
        // The started program is to work on the database without this process holding it open.
        copy.dm().disconnectDatabase();
        // The program is put beside the copied data, so that it finds its database in its own
        // folder and leaves the built one alone.
        const QString exe = copy.path() + u"payroll"_s;
        QVERIFY(QFile::copy(TestFolder::builtProgramFolder() + u"/payroll"_s, exe));
        QFile::setPermissions(exe, QFile::ExeOwner | QFile::ReadOwner | QFile::WriteOwner);
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        program.setProcessEnvironment(env);
        program.start(exe, {});
        QVERIFY(program.waitForStarted());
        // Long enough for a crash or an early exit during start-up to show as a state other than
        // Running.
        QTest::qWait(3000);
        QCOMPARE(program.state(), QProcess::Running);
        program.kill();
        program.waitForFinished();
        copy.connect();
        // A running process alone could be stuck early; the raised counter shows that start-up
        // reached the database.
        QCOMPARE(copy.dm().get_parameter_value(u"run_num"_s).toInt(), before + 1);
    }
};

QTEST_MAIN(TestFrmMain)
#include "tst_frmmain.moc"
