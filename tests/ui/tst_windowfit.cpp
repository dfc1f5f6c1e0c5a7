// Every window on a small screen: run once per screen of tests/data/screens
// (QT_QPA_PLATFORM=offscreen:configfile=...), 1366x768 and 1280x720 less a
// 40-pixel taskbar. A window's frame must lie inside the screen's available
// area, and no form may raise the main window's minimum size past it.

#include "data/programsettings.h"
#include "data/tdm.h"
#include "frmmain.h"
#include "frmsettings.h"
#include "helpwindow.h"
#include "insurance/coverletter.h"
#include "report/report.h"
#include "report/reportdesigner.h"
#include "report/reportpreview.h"
#include "scripteddialogs.h"
#include "taskform.h"
#include "taskregistry.h"
#include "testfolder.h"

#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Leaves out the taskbar: a 1366x768 screen with 40 pixels taken has 728 in height.
QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The frame includes title bar and borders, and contains looks at position as well as size, so a
// small window that hangs over an edge fails too.
bool fits(const QWidget *window)
{
    return available().contains(window->frameGeometry());
}

QString describe(const QWidget *window)
{
    const QRect f = window->frameGeometry(), a = available();
    return u"%1: frame %2,%3 %4x%5, screen %6x%7, minimum %8x%9"_s.arg(window->objectName())
        .arg(f.x())
        .arg(f.y())
        .arg(f.width())
        .arg(f.height())
        .arg(a.width())
        .arg(a.height())
        .arg(window->minimumSize().width())
        .arg(window->minimumSize().height());
}

// Builds a new prepared report on each call, as every preview opened below is handed one of its
// own.
std::unique_ptr<Report> letterReport(TDM &dm)
{
    auto report = std::make_unique<Report>();
    report->loadTemplate(cover_letter_template(dm));
    report->setDataset(cover_letter_sample());
    report->prepare();
    return report;
}

} // namespace

class TestWindowFit : public QObject {
    Q_OBJECT

private slots:
    void screenIsTheConfiguredOne()
    {
        // Guards the test itself: on Qt's default 800x600 offscreen screen it would prove nothing.
        QVERIFY2(available().width() >= 1280, qPrintable(QString::number(available().width())));
    }

    // The row is the position in the full navigation list, which openNavigationItem takes. Entries
    // without a form name are skipped but still counted.
    void everyFormInItsTab_data()
    {
        QTest::addColumn<int>("row");
        const QList<NavItem> &items = navItems();
        for (int i = 0; i < items.size(); ++i) {
            if (!items[i].formName.isEmpty())
                QTest::newRow(qPrintable(items[i].formName)) << i;
        }
    }
    void everyFormInItsTab()
    {
        QFETCH(int, row);
        TestFolder folder;
        ScriptedDialogs dialogs;
        dialogs.defaultAnswer = mrNo;
        // The tip of the day would stand over the window; it is not the window under test.
        folder.connect();
        ProgramSettings::set(folder.dm(), u"show_tip"_s, u"0"_s);
        // The setting has to be stored while the connection is open. Nothing in this test connects
        // again, so the wait for DM() below succeeds only if the main window does it.
        folder.dm().disconnectDatabase();
        TfrmMain main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QTRY_VERIFY(DM().isConnected());
        main.openNavigationItem(row);
        QCOMPARE(main.tabs()->count(), 2);
        // Lets pending layout work finish before anything is measured.
        QApplication::processEvents();
        auto *form = TfrmMain::formOfPage(main.tabs()->currentWidget());
        QVERIFY(form);
        // The hint is what the layouts ask for, the minimum size checked next is what is set on
        // the window; a large form could push up either.
        QVERIFY2(main.minimumSizeHint().height() <= available().height() &&
                     main.minimumSizeHint().width() <= available().width(),
                 qPrintable(describe(&main)));
        QVERIFY2(main.minimumSize().height() <= available().height(), qPrintable(describe(&main)));
        QVERIFY2(fits(&main), qPrintable(describe(&main)));
        // A form larger than its tab scrolls there rather than grow the window.
        QVERIFY(qobject_cast<QScrollArea *>(form->parentWidget()->parentWidget()));
    }

    void previewAndDesignerFitAndComeBack()
    {
        TestFolder folder;
        folder.connect();
        ScriptedDialogs dialogs;
        ReportPreview *preview = ReportPreview::open(letterReport(folder.dm()), nullptr);
        preview->setObjectName(u"preview"_s);
        QVERIFY(QTest::qWaitForWindowExposed(preview));
        QVERIFY2(fits(preview), qPrintable(describe(preview)));
        preview->setGeometry(QRect(120, 90, 800, 500));
        QApplication::processEvents();
        // The window may turn 800x500 into something larger, so the size it really took is kept
        // for the comparison, and only the position is checked against fixed numbers.
        const QRect moved = preview->geometry(); // as the window's own minimum allows
        QCOMPARE(moved.topLeft(), QPoint(120, 90));
        preview->close();
        // Lets the events that follow the close run before the second preview opens.
        QApplication::processEvents();
        ReportPreview *again = ReportPreview::open(letterReport(folder.dm()), nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(again));
        // The second preview is given no geometry here, so a match means the first one's was
        // remembered.
        QCOMPARE(again->geometry(), moved);
        again->close();

        // Declared outside the block, so that the report outlives the designer working on it.
        Report report;
        report.loadTemplate(cover_letter_template(folder.dm()));
        report.setDataset(cover_letter_sample());
        {
            ReportDesigner designer(report);
            // The name only serves describe, which prints it when the check fails.
            designer.setObjectName(u"designer"_s);
            designer.show();
            QVERIFY(QTest::qWaitForWindowExposed(&designer));
            QVERIFY2(fits(&designer), qPrintable(describe(&designer)));
        }
    }

    void dialogsFit()
    {
        TestFolder folder;
        folder.connect();
        ScriptedDialogs dialogs;
        TfrmSettings settings;
        settings.show();
        QVERIFY(QTest::qWaitForWindowExposed(&settings));
        QVERIFY2(fits(&settings), qPrintable(describe(&settings)));
        // showHelp hands nothing back, so the window is reached through helpWindow, which must not
        // be null by then.
        showHelp();
        QVERIFY(helpWindow());
        QVERIFY(QTest::qWaitForWindowExposed(helpWindow()));
        QVERIFY2(fits(helpWindow()), qPrintable(describe(helpWindow())));
        // Unlike the settings form, the help window is not a local that goes away with the test,
        // so it is closed by hand.
        helpWindow()->close();
    }
};

QTEST_MAIN(TestWindowFit)
#include "tst_windowfit.moc"
