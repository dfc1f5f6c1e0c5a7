/*
 * Drives the selection dialog of get_popup over four known workshops and three definitions of its
 * own, and checks the pure helper functions beside it. Since get_popup holds the caller until its
 * modal dialog closes, each dialog test hands over an action that a timer runs inside the open
 * dialog. The action notes what it sees and then closes the dialog; the checks follow once the
 * call has returned. The database and the recorder of message boxes are made anew for each test.
 */
#include "data/tdm.h"
#include "gridutils.h"
#include "popup/frmpopup.h"
#include "programfonts.h"
#include "scripteddialogs.h"
#include "testfolder.h"

#include <QApplication>
#include <QFontInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {
using Action = std::function<void(TfrmPopup *)>;

// Calls get_popup and, once its dialog is up, lets the action work it.
std::optional<QVariant> runPopup(const QString &form, const QVariant &param1, bool multi, const Action &action,
                                 const QString &field = u"site_code"_s)
{
    // The call below returns only after the dialog is closed, so the action has to come from a
    // timer running in the dialog's own event loop. Every action must end by closing the dialog,
    // or the call never returns. The result has three forms: no value at all, a null variant, or
    // the chosen value.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&poll, &action] {
        if (auto *dialog = qobject_cast<TfrmPopup *>(QApplication::activeModalWidget())) {
            // Stopped before the action runs, because an action that processes events could
            // otherwise let another tick start it a second time.
            poll.stop();
            action(dialog);
        }
    });
    poll.start(10);
    return get_popup(field, form, param1, multi);
}

void click(TfrmPopup *d, const char *button)
{
    // Buttons are found by object name, and the result is used unchecked, so the name must exist
    // in the dialog.
    d->findChild<QPushButton *>(QString::fromLatin1(button))->click();
}

void selectRows(TfrmPopup *d, const QList<int> &rows)
{
    auto *model = d->grid()->model();
    // Select adds to what is already selected, so the order of the list becomes the order of
    // selection. Rows widens each single cell to its whole row.
    for (int r : rows)
        d->grid()->selectionModel()->select(model->index(r, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
}
} // namespace

class TestFrmPopup : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScriptedDialogs> dialogs;

    void exec(const QString &sql)
    {
        QSqlQuery q(folder->dm().UniConnection1());
        // On failure this marks the test as failed with the statement as its message, but it
        // returns only from this helper, not from the caller.
        QVERIFY2(q.exec(sql), qPrintable(sql));
    }

private slots:
    // Runs once before any dialog exists; the family check in shippedDefinition relies on it.
    void initTestCase() { useTahomaEverywhere(); }

    void init()
    {
        folder = std::make_unique<TestFolder>();
        folder->connect();
        dialogs = std::make_unique<ScriptedDialogs>();
        // The row counts and row numbers in the tests assume exactly these four workshops, sorted
        // by code: rows 0 to 3 are 10, 20, 30 and 40.
        exec(u"delete from site"_s);
        exec(u"insert into site (site_code, site_name, bime_no) values (10, 'الف', 'B10'), (20, 'ب', 'B20'),"
             " (30, 'پارس', 'B30'), (40, 'Tehran', 'B40')"_s);
        // These definitions belong to the field 'code', which keeps them apart from the shipped
        // site_code one. The 1 after the statement picks the returned field, and the last 1 the
        // search column counted from the right.
        exec(u"insert into popup values ('code', 'two', 'select site_code, site_name from site order by site_code',"
             " 1, 0, 0, 0, '60,200', 'دو ستون', 1)"_s);
        exec(u"insert into popup values ('code', 'param', 'select site_code, site_name from site"
             " where site_code > :low and site_code < :high order by site_code', 1, 0, 0, 1, '', 'پارامتر', 1)"_s);
        // Here the second field is returned, the dialog is 300 high and 500 wide, the width list
        // starts with a non-number, and search column 5 lies beyond the three columns.
        exec(u"insert into popup values ('code', 'three', 'select site_name, site_code, bime_no from site"
             " order by site_code', 2, 300, 500, 1, 'x,1,2', 'سه', 5)"_s);
    }
    void cleanup()
    {
        // Released in the reverse order of init, the recorder before the folder.
        dialogs.reset();
        folder.reset();
    }

    void columnWidths_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QList<int>>("widths");
        // The stored text lists widths from the last column backwards: in "60,200" the 60 belongs
        // to column 1 and the 200 to column 0.
        QTest::newRow("from the last column") << u"60,200"_s << 2 << QList<int>{200, 60};
        QTest::newRow("three") << u"10,20,30"_s << 3 << QList<int>{30, 20, 10};
        // A list that doesn't fit is dropped whole and gives no widths, rather than being applied
        // to some columns.
        QTest::newRow("wrong count") << u"60"_s << 2 << QList<int>{};
        QTest::newRow("not a number") << u"60,abc"_s << 2 << QList<int>{};
        QTest::newRow("empty") << QString() << 1 << QList<int>{};
    }
    void columnWidths()
    {
        QFETCH(QString, text);
        QFETCH(int, columns);
        QFETCH(QList<int>, widths);
        QCOMPARE(popup::column_widths(text, columns), widths);
    }

    void statementRules()
    {
        // The stored number counts from the right starting at 1, while the result is an index from
        // the left: 3 columns and 1 give 3 - 1 = 2. A number past the column count falls back to
        // column 0.
        QCOMPARE(popup::search_column(3, 1), 2);
        QCOMPARE(popup::search_column(3, 5), 0);
        // Three columns with 1 stay on 1, but two columns with 0 move to 1, which is why a
        // two-column popup returns its last column in multiple choice.
        QCOMPARE(popup::multi_select_column(3, 1), 1);
        QCOMPARE(popup::multi_select_column(2, 0), 1);
        // Each name is listed once, in order of first appearance and with its colon. The quoted
        // ':x' is text and not a parameter.
        QCOMPARE(popup::statement_parameters(u"select * from t where a = :a and b = ':x' and c = :a or d = :d2"_s),
                 (QStringList{u":a"_s, u":d2"_s}));
        // Placeholders inside both kinds of SQL comment are skipped, and a bare question mark is
        // numbered, so it becomes ?1.
        QCOMPARE(popup::statement_parameters(u"select 1 -- :no\n where x = ? /* :no */"_s), QStringList{u"?1"_s});
        // The underscore stands for exactly one character, so "a_c" needs three and "ac" fails.
        // The pattern is not anchored, and ignoring case comes from the option given here. A dot
        // is taken literally, as 1.5 against 105 shows below.
        const QRegularExpression like(popup::like_pattern(u"a_c"_s), QRegularExpression::CaseInsensitiveOption);
        QVERIFY(like.match(u"xxABCyy"_s).hasMatch());
        QVERIFY(!like.match(u"ac"_s).hasMatch());
        QVERIFY(QRegularExpression(popup::like_pattern(u"1.5"_s)).match(u"1.5"_s).hasMatch());
        QVERIFY(!QRegularExpression(popup::like_pattern(u"1.5"_s)).match(u"105"_s).hasMatch());
        QCOMPARE(popup::join_values({u"1"_s, u"2"_s, u"3"_s}), u"1,2,3"_s);
        QVERIFY(popup::wants_persian(u"نام_کارگاه"_s));
        QVERIFY(popup::wants_persian(u"site_name"_s));
        QVERIFY(!popup::wants_persian(u"site_code"_s));
    }

    // The shipped site_code definition returns site_code in both modes, under
    // Persian column titles, in Tahoma.
    void shippedDefinition()
    {
        // Switched off first, so that finding it on afterwards proves that the popup did it.
        folder->dm().lang1.setFarsiLang(false);
        // Values are collected in the action and compared after the popup has closed. A failing
        // comparison inside the action would return before the click and leave the modal dialog
        // open.
        QString caption, in;
        QStringList titles, families;
        int selected = -1;
        auto single = runPopup(u"*"_s, QVariant(), false, [&](TfrmPopup *d) {
            caption = d->windowTitle();
            in = d->searchLabel()->text();
            selected = d->selected_column;
            for (int c = 0; c < d->columnCount(); ++c)
                titles << d->grid()->model()->headerData(c, Qt::Horizontal).toString();
            const QList<QWidget *> widgets{d->grid(), d->grid()->horizontalHeader(),
                                           d->findChild<QPushButton *>(u"btnSelect"_s)};
            for (QWidget *w : widgets)
                families << QFontInfo(w->font()).family();
            d->grid()->setCurrentIndex(d->grid()->model()->index(2, 0));
            click(d, "btnSelect");
        });
        QVERIFY(single.has_value());
        QCOMPARE(single->toInt(), 30);
        QCOMPARE(caption, u"انتخاب کارگاه"_s);
        QCOMPARE(titles, (QStringList{u"نام کارگاه"_s, u"کد کارگاه"_s, u"کد بيمه"_s}));
        QCOMPARE(families, QStringList(3, u"Tahoma"_s));
        QCOMPARE(selected, 0);
        QCOMPARE(in, u"در نام کارگاه"_s);
        QVERIFY(folder->dm().lang1.FarsiLang()); // the searched column is a name

        auto multi = runPopup(u"*"_s, QVariant(), true, [](TfrmPopup *d) {
            // Rows 0, 1 and 3 are workshops 10, 20 and 40, whose codes come back joined by commas.
            selectRows(d, {0, 1, 3});
            click(d, "btnSelect");
        });
        QCOMPARE(multi->toString(), u"10,20,40"_s);
    }

    void exits()
    {
        auto exit = runPopup(u"*"_s, QVariant(), false, [](TfrmPopup *d) { click(d, "btnExit"); });
        // Exit and Escape give a value that is null, while New gives no value at all, so a caller
        // can tell giving up from asking for a new entry.
        QVERIFY(exit.has_value() && exit->isNull());
        auto esc = runPopup(u"*"_s, QVariant(), false, [](TfrmPopup *d) { QTest::keyClick(d, Qt::Key_Escape); });
        QVERIFY(esc.has_value() && esc->isNull());
        auto created = runPopup(u"*"_s, QVariant(), false, [](TfrmPopup *d) { click(d, "btnNew"); });
        QVERIFY(!created.has_value());
        // Enter in the search box chooses the current row.
        auto enter =
            runPopup(u"*"_s, QVariant(), false, [](TfrmPopup *d) { QTest::keyClick(d->searchBox(), Qt::Key_Return); });
        // No row was chosen by the action, so 10 shows that the first row is current when the
        // dialog opens.
        QCOMPARE(enter->toInt(), 10);
        QVERIFY(dialogs->shown.isEmpty());
    }

    void missingDefinition()
    {
        // Called directly, without runPopup: with no definition there is no dialog to work, only a
        // message and no value.
        auto none = get_popup(u"nothing"_s, u"*"_s, QVariant(), false);
        QVERIFY(!none.has_value());
        QCOMPARE(dialogs->texts(), QStringList{u"براي فيلد مورد نظر منوي انتخابي تعريف نشده است"_s});
        QVERIFY(dialogs->shown[0].plain);
    }

    void parameters()
    {
        // Starts at -1, a count no grid can have, so the 0 below proves that the action ran.
        int rows = -1;
        auto mismatch = runPopup(
            u"param"_s, QVariantList{15}, false,
            [&rows](TfrmPopup *d) {
                rows = d->rowCount();
                click(d, "btnExit");
            },
            u"code"_s);
        // One value for two parameters brings the message, yet the dialog still opens with an
        // empty grid and has to be closed by the action.
        QVERIFY(mismatch.has_value() && mismatch->isNull());
        QCOMPARE(rows, 0);
        QCOMPARE(dialogs->texts(), QStringList{u"تعداد پارامترهاي ورودي با تعداد پارامترهاي مورد نياز متفاوت است"_s});
        QCOMPARE(dialogs->shown[0].kind, TMsgDlgType::mtInformation);

        QString footer;
        // With 15 and 35 bound to :low and :high, only workshops 20 and 30 are left.
        auto matched = runPopup(
            u"param"_s, QVariantList{15, 35}, true,
            [&](TfrmPopup *d) {
                rows = d->rowCount();
                footer = d->footer()->text();
                selectRows(d, {0, 1});
                click(d, "btnSelect");
            },
            u"code"_s);
        QCOMPARE(rows, 2);
        QCOMPARE(footer, u"2"_s);
        QCOMPARE(matched->toString(), u"ب,پارس"_s); // the last column in multiple choice
    }

    void searchFilters()
    {
        // Each entry pairs the row count with the footer text, which must follow every change of
        // the filter.
        QList<QPair<int, QString>> seen;
        runPopup(u"*"_s, QVariant(), false, [&seen](TfrmPopup *d) {
            QTest::keyClicks(d->searchBox(), u"TEH"_s); // letter case ignored
            seen << qMakePair(d->rowCount(), d->footer()->text());
            d->searchBox()->setText(u"پا"_s);
            seen << qMakePair(d->rowCount(), d->footer()->text());
            d->searchBox()->setText(u"zzz"_s);
            seen << qMakePair(d->rowCount(), d->footer()->text());
            // Changing the column matters for the next search: "b2" fits only the insurance number
            // B20 and none of the names. Clearing the box then brings all four rows back.
            d->headerClicked(2); // search the insurance number from now on
            d->searchBox()->setText(u"b2"_s);
            seen << qMakePair(d->rowCount(), d->footer()->text());
            d->searchBox()->clear();
            seen << qMakePair(d->rowCount(), d->footer()->text());
            click(d, "btnExit");
        });
        QCOMPARE(seen, (QList<QPair<int, QString>>{{1, u"1"_s}, {1, u"1"_s}, {0, u"0"_s}, {1, u"1"_s}, {4, u"4"_s}}));
    }

    void twoColumns()
    {
        QList<int> widths;
        int selected = -1;
        QString fillerName;
        folder->dm().lang1.setFarsiLang(false);
        bool afterName = false, afterCode = false;
        auto single = runPopup(
            u"two"_s, QVariant(), false,
            [&](TfrmPopup *d) {
                QHeaderView *h = d->grid()->horizontalHeader();
                widths = {h->sectionSize(0), h->sectionSize(1)};
                selected = d->selected_column;
                if (FillerColumnModel *filler = fillerOf(d->grid()))
                    fillerName = filler->objectName();
                d->headerClicked(1);
                // Read between the two header clicks, as the second click could hide what the
                // first one did.
                afterName = DM().lang1.FarsiLang();
                d->headerClicked(0);
                afterCode = DM().lang1.FarsiLang();
                // The current cell is in the name column, but the code 20 is returned: the cell
                // decides only the row, and the definition decides the field.
                d->grid()->setCurrentIndex(d->grid()->model()->index(1, 1));
                click(d, "btnSelect");
            },
            u"code"_s);
        QCOMPARE(widths, (QList<int>{200, 60}));
        QCOMPARE(selected, 1); // default_search_column 1: the last column
        QCOMPARE(fillerName, u"cxGrid1DBTableView1width_correct"_s);
        QVERIFY(afterName && afterCode); // site_code leaves it Persian
        QCOMPARE(single->toInt(), 20);   // default_column 1: the first field

        auto multi = runPopup(
            u"two"_s, QVariant(), true,
            [](TfrmPopup *d) {
                // Picked from the bottom up on purpose, since the joined text has to follow the
                // order of selection and not the order of the grid.
                selectRows(d, {3, 0});
                click(d, "btnSelect");
            },
            u"code"_s);
        QCOMPARE(multi->toString(), u"Tehran,الف"_s); // the last column, in selection order
    }

    void threeColumnsMiddleReturned()
    {
        QSize size;
        int selected = -1;
        auto single = runPopup(
            u"three"_s, QVariant(), false,
            [&](TfrmPopup *d) {
                size = d->size();
                selected = d->selected_column;
                d->grid()->setCurrentIndex(d->grid()->model()->index(3, 0));
                click(d, "btnSelect");
            },
            u"code"_s);
        // Row 3 is Tehran, and the second field of this definition is its code, 40.
        QCOMPARE(single->toInt(), 40);
        // QSize takes the width first, while the definition stores the height of 300 before the
        // width of 500.
        QCOMPARE(size, QSize(500, 300));
        QCOMPARE(selected, 0); // beyond the column count: the first column
        auto multi = runPopup(
            u"three"_s, QVariant(), true,
            [](TfrmPopup *d) {
                selectRows(d, {0, 2});
                click(d, "btnSelect");
            },
            u"code"_s);
        // With three columns, multiple choice returns the same middle field as single choice,
        // unlike the two-column case.
        QCOMPARE(multi->toString(), u"10,30"_s);
    }
};

QTEST_MAIN(TestFrmPopup)
#include "tst_frmpopup.moc"
