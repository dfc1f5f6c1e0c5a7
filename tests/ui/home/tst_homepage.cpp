// The home tab: the month board over a fixture record, its chart, the quick
// buttons, and a double-click that opens the insurance form on that month.

#include "data/tdm.h"
#include "frmbime.h"
#include "frmmain.h"
#include "history/historystore.h"
#include "history/monthboard.h"
#include "home/homepage.h"
#include "home/monthboardmodel.h"
#include "scripteddialogs.h"
#include "taskregistry.h"
#include "testfolder.h"

#include <QChart>
#include <QChartView>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Workshop 1 (the shipped sample) with an insurance list two months ago and
// the month before, and a bank file of last month whose file has changed.
void addRecords(TDM &dm, const QStringList &months)
{
    // One record is filled once and changed between inserts, so what is not reassigned carries
    // over: the bank row keeps the month, employees and insurable sum of the insurance row before
    // it.
    HistoryStore store(dm);
    OutputRecord r;
    r.site_code = 1;
    r.path = u"/office/1/dskwor00.dbf"_s;
    r.sha256 = u"00"_s;
    r.written_at = u"2025-01-01T00:00:00Z"_s;
    r.kind = outputkind::insurance;
    // The list ends with the current month at index 11, so 10 is last month and 9 the one before.
    // Board columns use the same indexes.
    r.ym = months.at(9);
    r.employees = 3;
    r.insurable = 90000000;
    store.insert(r, {});
    r.ym = months.at(10);
    r.employees = 4;
    r.insurable = 120000000;
    store.insert(r, {});
    r.kind = outputkind::bank;
    r.bank_name = u"ملت"_s;
    r.total = 80000000;
    const qint64 bank = store.insert(r, {});
    // This state is what the board shows as the "!" in the cell and as the missing file text in
    // its tooltip.
    store.setStates({{bank, u"missing"_s}});
}

// The home page over the fixture record.
struct Board {
    // Members are destroyed in reverse order, so the page goes before the folder whose database it
    // reads. The page is also built before the constructor body connects that database, which is
    // why the body ends with a reload.
    TestFolder folder;
    ScriptedDialogs dialogs;
    QStringList months;
    HomePage page;
    Board()
    {
        folder.connect();
        months = MonthBoard::monthsEnding(MonthBoard::currentYm(), HomePage::boardMonths);
        addRecords(folder.dm(), months);
        page.reload();
    }
};

// Finds the workshop by its SiteRole value and not by position; -1 means the board has no such
// row.
int rowOf(const MonthBoardModel &model, qint64 site)
{
    for (int row = 0; row < model.rowCount(); ++row)
        if (model.index(row, 0).data(MonthBoardModel::SiteRole).toLongLong() == site)
            return row;
    return -1;
}

} // namespace

class TestHomePage : public QObject {
    Q_OBJECT

private slots:
    void boardAndChart();
    void quickButtonsAndDoubleClick();
    void doubleClickOpensTheInsuranceForm();
};

void TestHomePage::boardAndChart()
{
    Board f;
    const QStringList &months = f.months;
    HomePage &page = f.page;

    const MonthBoardModel &model = *page.model();
    QCOMPARE(model.columnCount(), 12);
    // The header splits the six digits after the year: 140211 would read 1402/11.
    QCOMPARE(model.headerData(11, Qt::Horizontal, Qt::DisplayRole).toString(),
             months.last().left(4) + u'/' + months.last().mid(4));
    const int row = rowOf(model, 1);
    QVERIFY(row >= 0);
    QCOMPARE(model.index(row, 9).data().toString(), u"بيمه"_s);
    QCOMPARE(model.index(row, 10).data().toString(), u"بيمه ، بانک !"_s);
    QVERIFY(model.index(row, 10).data(MonthBoardModel::ChangedRole).toBool());
    QVERIFY(model.index(row, 10).data(Qt::ToolTipRole).toString().contains(u"فايل موجود نيست"_s));
    // Nothing was recorded for the current month, so its cell holds an invalid value and not an
    // empty text.
    QVERIFY(!model.index(row, 11).data().isValid());

    // The chart of the first workshop: its two insurance months.
    QCOMPARE(page.chartSite(), 1);
    const QList<QAbstractSeries *> series = page.chartView()->chart()->series();
    QCOMPARE(series.size(), 2);
    auto *line = qobject_cast<QLineSeries *>(series.at(1));
    QVERIFY(line);
    QCOMPARE(line->count(), 2);
    // The stored 120000000 is plotted as 120.0, so the axis counts in millions.
    QCOMPARE(line->at(1).y(), 120.0);
}

void TestHomePage::quickButtonsAndDoubleClick()
{
    Board f;
    const QStringList &months = f.months;
    HomePage &page = f.page;

    // The spy has to be connected before the clicks, as it records only later signals.
    QSignalSpy tasks(&page, &HomePage::taskRequested);
    for (QPushButton *b : page.quickButtons)
        b->click();
    QStringList opened;
    // The signal carries an index into navItems(), which is turned into a form name so the check
    // doesn't depend on positions in that list.
    for (const QList<QVariant> &args : tasks)
        opened << navItems().at(args.at(0).toInt()).formName;
    QCOMPARE(opened, (QStringList{u"frmBime"_s, u"frmBankRep"_s, u"frmPayList"_s}));

    QSignalSpy asked(&page, &HomePage::monthRequested);
    const QModelIndex cell = page.model()->index(rowOf(*page.model(), 1), 10);
    // Emitting the view's own signal spares the test a mouse position. Column 10 must come back as
    // months.at(10).
    emit page.boardView()->doubleClicked(cell);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().at(0).toLongLong(), 1);
    QCOMPARE(asked.first().at(1).toString(), months.at(10));
}

void TestHomePage::doubleClickOpensTheInsuranceForm()
{
    TestFolder folder;
    folder.connect();
    ScriptedDialogs dialogs;
    TaskRegistry::registerShippedTasks();
    TfrmMain main;
    main.openMonth(1, u"140211"_s);
    // The cast gives null when the front tab holds another kind of form, so the check below also
    // proves which form was opened.
    auto *form = qobject_cast<TfrmBime *>(TfrmMain::formOfPage(main.tabs()->currentWidget()));
    QVERIFY(form);
    QCOMPARE(form->cxButtonEdit1->text(), u"1"_s);
    // The slash is taken out so that the comparison holds whether or not the box shows the month
    // with its separator.
    QCOMPARE(form->cxMaskEdit1->text().remove(u'/'), u"140211"_s);
}

QTEST_MAIN(TestHomePage)
#include "tst_homepage.moc"
