// The workshop box the task forms share: the lookup's outcomes, and the
// workshop a form opens on.

#include "data/programsettings.h"
#include "data/tdm.h"
#include "popup/frmpopup.h"
#include "scripteddialogs.h"
#include "testfolder.h"
#include "workshopbox.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {

// Works the lookup's dialog once it is up: the rows to choose (none: `button` alone).
void answerLookup(const QList<int> &rows, const QString &button)
{
    QTimer::singleShot(0, [rows, button] {
        auto *dialog = qobject_cast<TfrmPopup *>(QApplication::activeModalWidget());
        if (!dialog) {
            answerLookup(rows, button);
            return;
        }
        auto *model = dialog->grid()->model();
        if (!rows.isEmpty())
            dialog->grid()->setCurrentIndex(model->index(rows.first(), 0));
        for (int r : rows)
            dialog->grid()->selectionModel()->select(model->index(r, 0),
                                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
        dialog->findChild<QPushButton *>(button)->click();
    });
}

} // namespace

class TestWorkshopBox : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScriptedDialogs> dialogs;

private slots:
    void init()
    {
        folder = std::make_unique<TestFolder>();
        folder->connect();
        dialogs = std::make_unique<ScriptedDialogs>();
        QSqlQuery q(folder->dm().UniConnection1());
        QVERIFY(q.exec(u"insert into site (site_code, site_name, bime_no) values (2, 'دوم', 'B2')"_s));
    }

    void lookup_data()
    {
        QTest::addColumn<bool>("several");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("remembered");

        QTest::newRow("one chosen") << false << QList<int>{1} << u"btnSelect"_s << u"2"_s << u"2"_s;
        QTest::newRow("several chosen") << true << QList<int>{0, 1} << u"btnSelect"_s << u"1,2"_s << u"1,2"_s;
        // Nothing chosen: the box keeps what it held, and nothing is handed on.
        QTest::newRow("exit") << false << QList<int>{} << u"btnExit"_s << u"1"_s << QString();
        QTest::newRow("new") << false << QList<int>{} << u"btnNew"_s << u"1"_s << QString();
    }

    // A choice fills the box, is handed on to the form and noted for the next one.
    void lookup()
    {
        QFETCH(bool, several);
        QFETCH(QList<int>, rows);
        QFETCH(QString, button);
        QFETCH(QString, text);
        QFETCH(QString, remembered);

        WorkshopBox box(several ? WorkshopBox::Choice::Several : WorkshopBox::Choice::One);
        box.edit()->setText(u"1"_s);
        QSignalSpy chosen(&box, &WorkshopBox::chosen);
        QSignalSpy inLookup(&box, &WorkshopBox::chosenInLookup);
        answerLookup(rows, button);
        box.lookup();
        QCOMPARE(box.codes(), text);
        QCOMPARE(chosen.size(), remembered.isEmpty() ? 0 : 1);
        QCOMPARE(inLookup.size(), chosen.size());
        if (!remembered.isEmpty())
            QCOMPARE(chosen.first().first().toString(), remembered);
        QCOMPARE(last_used_sites(DM()), remembered);
    }

    // The only workshop, else the one (or ones) used last, else none with the focus in the box.
    void opening()
    {
        WorkshopBox none(WorkshopBox::Choice::One);
        none.show();
        QApplication::setActiveWindow(&none);
        QVERIFY(QTest::qWaitForWindowActive(&none));
        QVERIFY(!none.open());
        QVERIFY(none.codes().isEmpty());
        QCOMPARE(QApplication::focusWidget(), none.edit());

        remember_used_sites(DM(), u"2,1"_s);
        for (const auto &[choice, expected] :
             {std::pair{WorkshopBox::Choice::One, u"2"_s}, std::pair{WorkshopBox::Choice::Several, u"2,1"_s}}) {
            WorkshopBox box(choice);
            QSignalSpy chosen(&box, &WorkshopBox::chosen);
            QVERIFY(box.open());
            QCOMPARE(box.codes(), expected);
            QCOMPARE(chosen.size(), 1);
            // Opening a one-workshop form does not narrow what the next form opens on.
            QCOMPARE(last_used_sites(DM()), u"2,1"_s);
        }

        QSqlQuery q(folder->dm().UniConnection1());
        QVERIFY(q.exec(u"delete from site where site_code = 1"_s));
        WorkshopBox only(WorkshopBox::Choice::Several);
        QVERIFY(only.open());
        QCOMPARE(only.codes(), u"2"_s);
    }
};

QTEST_MAIN(TestWorkshopBox)
#include "tst_workshopbox.moc"
