// The Persian guide: every "راهنما" button opens its form's section of
// help/index.html in the program folder, "راهنماي نرم افزار" the contents.

#include "editors/frmbank.h"
#include "editors/frmsite.h"
#include "frmbankrep.h"
#include "frmbime.h"
#include "frmmain.h"
#include "frmpaylist.h"
#include "frmsettings.h"
#include "helpwindow.h"
#include "mapping/frmexcelmapping.h"
#include "scripteddialogs.h"
#include "taskregistry.h"
#include "testfolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// The "راهنما" button of a form, whatever kind of button it is.
QAbstractButton *helpButtonOf(QWidget *form)
{
    // Searches the children at every depth and takes the first whose text matches exactly, so a
    // caption with a shortcut mark would not be found.
    for (QAbstractButton *b : form->findChildren<QAbstractButton *>()) {
        if (b->text() == u"راهنما"_s)
            return b;
    }
    // The caller must check for this before using the button.
    return nullptr;
}

using Factory = std::function<QWidget *()>;

} // namespace

// Lets Qt Test keep a Factory in a data column; the macro has to stand outside the namespace.
Q_DECLARE_METATYPE(Factory)

class TestHelp : public QObject {
    Q_OBJECT

private slots:
    // The help window is shared by the whole process. Left open, it would satisfy the next test's
    // check without any click; it may already be gone if its parent was destroyed.
    void cleanup()
    {
        if (helpWindow())
            delete helpWindow();
    }

    // The rows hold factories, not forms, because this runs before the test body has connected the
    // database that the forms work on.
    void formButtonsOpenTheirSection_data()
    {
        QTest::addColumn<Factory>("make");
        QTest::addColumn<QString>("section");
        QTest::newRow("site") << Factory([] { return new TfrmSite; }) << u"TfrmSite"_s;
        QTest::newRow("bank") << Factory([] { return new TfrmBank; }) << u"TfrmBank"_s;
        QTest::newRow("mapping") << Factory([] { return new TfrmExcelMapping; }) << u"TfrmExcelMapping"_s;
        QTest::newRow("bime") << Factory([] { return new TfrmBime; }) << u"TfrmBime"_s;
        QTest::newRow("bankrep") << Factory([] { return new TfrmBankRep; }) << u"TfrmBankRep"_s;
        QTest::newRow("paylist") << Factory([] { return new TfrmPayList; }) << u"TfrmPayList"_s;
        // The one section here that is not named after its form's class.
        QTest::newRow("settings") << Factory([] { return new TfrmSettings; }) << u"settings"_s;
    }
    void formButtonsOpenTheirSection()
    {
        QFETCH(Factory, make);
        QFETCH(QString, section);
        TestFolder folder;
        folder.connect();
        ScriptedDialogs dialogs;
        // Declared after the folder and the dialogs, so the form is destroyed before them.
        std::unique_ptr<QWidget> form(make());
        form->show();
        QAbstractButton *help = helpButtonOf(form.get());
        QVERIFY(help);
        QVERIFY(help->isEnabled());
        help->click();
        // If no window came up, the dialog texts say why.
        QVERIFY2(helpWindow(), qPrintable(dialogs.texts().join(u'|')));
        QCOMPARE(helpWindow()->section(), section);
        QCOMPARE(helpWindow()->layoutDirection(), Qt::RightToLeft);
        // The section is there: the page has the anchor, and it is not the page's start.
        QFile page(helpFile());
        QVERIFY(page.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(page.readAll()).contains(u"id=\"%1\""_s.arg(section)));
        // The browser has loaded a real page and not an empty one.
        QVERIFY(helpWindow()->browser->toPlainText().size() > 1000);
    }

    void navigationItems()
    {
        TestFolder folder;
        ScriptedDialogs dialogs;
        TfrmMain main;
        // The rows are looked up by caption, so the test does not depend on the order of the
        // navigation bar.
        int helpRow = -1, taxRow = -1;
        for (int i = 0; i < navItems().size(); ++i) {
            if (navItems()[i].caption == u"راهنماي نرم افزار"_s)
                helpRow = i;
            if (navItems()[i].caption == u"تهيه فايل دارائي"_s)
                taxRow = i;
        }
        folder.connect();
        main.openNavigationItem(helpRow);
        QVERIFY(helpWindow());
        // An empty section stands for the contents at the start of the guide.
        QCOMPARE(helpWindow()->section(), QString());
        QCOMPARE(helpWindow()->parentWidget(), &main); // it closes with the program
        // Despite having a parent it is a window of its own, not a panel inside the main window.
        QVERIFY(helpWindow()->isWindow());
        QVERIFY(helpWindow()->browser->toPlainText().contains(u"فهرست"_s));
        main.openNavigationItem(taxRow);
        QVERIFY(dialogs.lastText().contains(u"در اين نسخه نرم افزار نيست"_s));
    }

    void missingGuideIsNamed()
    {
        TestFolder folder;
        ScriptedDialogs dialogs;
        // With the file gone, showHelp() must name it in a message and leave no window behind.
        QVERIFY(QFile::remove(folder.file(u"help/index.html"_s)));
        showHelp(u"TfrmBime"_s);
        QVERIFY(!helpWindow());
        QVERIFY(dialogs.lastText().contains(u"index.html"_s));
    }
};

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
