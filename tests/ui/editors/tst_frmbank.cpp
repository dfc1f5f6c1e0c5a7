/*
 * Exercises the bank editor from outside: the tests type keys, send key names or call its click
 * handlers, then compare what the widgets show with what BankStore reads back. A test builds a
 * Fixture, which connects the database of a test folder and brings up an active form, with
 * ScriptedDialogs answering and recording the message boxes. Rows reach the form when it opens,
 * when an edit starts and on F5, so a test that plays another tab writes through BankStore in
 * between. The tests count on a Fixture starting from unchanged data, since some leave a trigger
 * or altered rows behind.
 */
#include "data/bankstore.h"
#include "data/messages.h"
#include "editors/frmbank.h"
#include "scripteddialogs.h"
#include "testfolder.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// Members are destroyed in reverse order, so the form goes first, while the scripted dialogs and
// the folder are still there. Keep the form declared last.
struct Fixture {
    TestFolder folder;
    ScriptedDialogs dialogs;
    std::unique_ptr<TfrmBank> form;

    Fixture()
    {
        // The connection comes before the form is built, because the list is filled from the
        // database behind DM().
        folder.connect();
        form = std::make_unique<TfrmBank>();
        form->show();
        // Without an active window QApplication has no focus widget, and key() would send its keys
        // to the form instead of the control a user would be typing in.
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    int rows() const { return form->grid()->model()->rowCount(); }
    QString cell(int row, int column) const { return form->grid()->model()->index(row, column).data().toString(); }
    // Types into whatever has the focus, so a test also covers the way a key travels from that
    // control up to the form. The form itself is the target when nothing has the focus.
    void key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form.get(), Qt::Key(key), mods);
    }
    // sendEvent delivers at once, so the form has dealt with the key name when this returns, and
    // the message can live on the stack.
    void tell(const QString &keyName)
    {
        KeyNameEvent message(keyName);
        QCoreApplication::sendEvent(form.get(), &message);
    }
};

// Positions in the grid's model, not in the table. The tests below also use 2, 7 and 8 as plain
// numbers, so a column inserted in the grid shifts those as well.
constexpr int branchColumn = 3, seriColumn = 4, idColumn = 0;

} // namespace

// Qt Test runs the private slots one by one. A slot whose name ends in _data is not a test: it
// fills the table whose rows the slot of the same name then runs through.
class TestFrmBank : public QObject {
    Q_OBJECT
private slots:
    void listAndModes()
    {
        Fixture f;
        QCOMPARE(f.form->windowTitle(), u"بانک"_s);
        // button() gives null for a command this editor does not offer, which is different from a
        // button that is there but disabled.
        QVERIFY(!f.form->button(RecordEditor::New));
        QVERIFY(!f.form->button(RecordEditor::Delete));
        QCOMPARE(f.form->grid()->model()->headerData(idColumn, Qt::Horizontal).toString(), u"کد"_s);
        QCOMPARE(f.form->grid()->model()->headerData(1, Qt::Horizontal).toString(), u"نام بانک"_s);
        QCOMPARE(f.rows(), BankStore(DM()).all().size());
        // savedCodesShowAfterF5 works on the second row, so the list needs at least two banks.
        QVERIFY(f.rows() > 1);
        QCOMPARE(f.form->grid()->currentIndex().column(), idColumn);
        QCOMPARE(f.form->lblNote->text(),
                 u"اگر بانک شما در ليست وجود ندارد ، براي اضافه کردن بانک مورد نظر با ما تماس بگيريد"_s);
        // Dereferences the button, so it must be asked just about commands the form has: New or
        // Delete would be a null pointer here.
        const auto on = [&f](RecordEditor::Command c) { return f.form->button(c)->isEnabled(); };
        QVERIFY(on(RecordEditor::Edit) && !on(RecordEditor::Save) && on(RecordEditor::Exit) &&
                !on(RecordEditor::Cancel) && on(RecordEditor::Help));

        f.key(Qt::Key_F2);
        QCOMPARE(f.form->edit_mode(), u"e"_s);
        // A bank's code and name stay locked even in mode "e".
        QVERIFY(!f.form->edtId->isEnabled() && !f.form->edtName->isEnabled());
        QVERIFY(!on(RecordEditor::Edit) && on(RecordEditor::Save) && !on(RecordEditor::Exit) &&
                on(RecordEditor::Cancel));
        QCOMPARE(f.form->edtId->text(), f.cell(f.form->currentRow(), idColumn));
        f.form->cancelClick();
        QCOMPARE(f.form->edit_mode(), u"g"_s);
    }

    // The codes a bank's format needs: named under the list with those still
    // empty marked, their cells coloured, the boxes of the detail page marked
    // as they are typed; the format shown by its bank's Persian name.
    void neededCodes()
    {
        Fixture f;
        // The rows are looked up by bank code, so the test does not depend on the order of the
        // list. A value still -1 after the loop means the bank is absent.
        int saderat = -1, sepah = -1;
        for (int r = 0; r < f.rows(); ++r) {
            if (f.cell(r, idColumn) == u"1"_s)
                saderat = r;
            if (f.cell(r, idColumn) == u"6"_s)
                sepah = r;
        }
        QVERIFY(saderat >= 0 && sepah >= 0);
        QCOMPARE(f.cell(saderat, 2), u"بانک صادرات"_s);
        f.form->grid()->setCurrentIndex(f.form->grid()->model()->index(saderat, idColumn));
        QCOMPARE(f.form->lblNeeded->text(),
                 u"کدهاي لازم براي فايل بانک صادرات : کد شعبه (خالي) ، کد دسته (خالي) ، سري فايل (خالي)"_s);
        const QModelIndex daste = f.form->grid()->model()->index(saderat, 7);
        QCOMPARE(f.form->grid()->model()->headerData(7, Qt::Horizontal).toString(), u"کد دسته"_s);
        QVERIFY(daste.data(Qt::BackgroundRole).isValid());
        QVERIFY(!f.form->grid()->model()->index(saderat, 8).data(Qt::BackgroundRole).isValid()); // fasl: not needed

        f.key(Qt::Key_F2);
        // Two separate marks: the property says the format needs this code, the style sheet says a
        // needed code is still empty. Typing 12 therefore clears the style at once, before any
        // save.
        QVERIFY(f.form->edtDaste->property("needed").toBool());
        QVERIFY(!f.form->edtFasl->property("needed").toBool());
        QVERIFY(!f.form->edtDaste->styleSheet().isEmpty());
        f.form->edtDaste->setText(u"12"_s);
        QVERIFY(f.form->edtDaste->styleSheet().isEmpty());
        QVERIFY(!f.form->lblNeededDetail->text().contains(u"کد دسته (خالي)"_s));
        f.form->cancelClick();

        f.form->grid()->setCurrentIndex(f.form->grid()->model()->index(sepah, idColumn));
        QCOMPARE(f.form->lblNeeded->text(), u"فايل بانک سپه به کد ديگري از اين بانک نياز ندارد"_s);
    }

    // Insert and Ctrl+Delete do nothing on either page: there is no New and no Delete.
    void noNewNoDelete()
    {
        Fixture f;
        const int banks = f.rows();
        // Key names first, then the real keys below: the two arrive by different routes and both
        // have to be ignored.
        for (const QString &name : {u"insert"_s, u"ctrl_delete"_s}) {
            f.tell(name);
            QCOMPARE(f.form->edit_mode(), u"g"_s);
        }
        f.key(Qt::Key_Insert);
        f.key(Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(f.form->edit_mode(), u"g"_s);
        QVERIFY(f.dialogs.shown.isEmpty());
        QCOMPARE(BankStore(DM()).all().size(), banks);
        f.tell(u"ctrl_s"_s); // Save in mode "g": nothing
        QCOMPARE(f.form->edit_mode(), u"g"_s);
    }

    void savedCodesShowAfterF5()
    {
        Fixture f;
        // Not the first row, so a save that reloads the list and loses the current row would fail
        // the cell checks below.
        const int row = 1;
        f.form->grid()->setCurrentIndex(f.form->grid()->model()->index(row, idColumn));
        const qint64 id = f.cell(row, idColumn).toLongLong();
        f.tell(u"f2"_s);
        f.form->edtBranch->setText(u" ۰۱۲ "_s); // Persian digits, stored as ASCII digits
        f.form->edtSeri->setText(u"۴۲"_s);
        f.tell(u"ctrl_s"_s);
        QCOMPARE(f.form->edit_mode(), u"g"_s);
        const BankRow saved = *BankStore(DM()).find(id);
        // The branch is text, so blanks go, the digits become ASCII and the leading zero stays: "
        // ۰۱۲ " gives "012". The file serial is stored as a number, hence 42 in a QVariant.
        QCOMPARE(saved.branch, u"012"_s);
        QCOMPARE(saved.bank_file_seri, QVariant(42));
        QCOMPARE(f.cell(f.form->currentRow(), branchColumn), u"012"_s);
        QCOMPARE(f.cell(f.form->currentRow(), seriColumn), u"42"_s);

        // What another tab changed shows when this tab is activated again.
        BankRow other = saved;
        other.branch = u"777"_s;
        BankStore(DM()).update(other);
        // Writing through the store does not touch the open list; it shows the old branch until f5
        // rereads it.
        QCOMPARE(f.cell(f.form->currentRow(), branchColumn), u"012"_s);
        f.tell(u"f5"_s);
        QCOMPARE(f.cell(f.form->currentRow(), branchColumn), u"777"_s);
    }

    void failedSaveKeepsTheEdit()
    {
        Fixture f;
        QSqlQuery q(DM().UniConnection1());
        // The trigger aborts every update of the bank table, so the save fails inside the database
        // and its text, boom, must come through in the message.
        QVERIFY(q.exec(u"create trigger boom before update on bank begin select raise(abort, 'boom'); end"_s));
        f.tell(u"f2"_s);
        f.form->edtAccount->setText(u"123"_s);
        f.form->saveClick();
        QCOMPARE(f.form->edit_mode(), u"e"_s);
        QVERIFY(f.dialogs.lastText().contains(u"boom"_s));
        QCOMPARE(f.form->edtAccount->text(), u"123"_s);
    }

    // Another tab (or payroll-cli bank set) stores a code while this editor
    // has the bank open: a code typed here over it is refused, naming it, with
    // the page kept; a code typed into another box is saved beside it.
    void staleEdits_data()
    {
        QTest::addColumn<bool>("sameBox");
        QTest::newRow("the same code") << true;
        QTest::newRow("another code") << false;
    }
    void staleEdits()
    {
        QFETCH(bool, sameBox);
        Fixture f;
        const qint64 id = f.cell(f.form->currentRow(), idColumn).toLongLong();
        f.tell(u"f2"_s);
        // Read and changed after f2, so the form now holds an older copy of the row than the
        // database does.
        BankRow elsewhere = *BankStore(DM()).find(id);
        elsewhere.branch = u"111"_s;
        BankStore(DM()).update(elsewhere);
        (sameBox ? f.form->edtBranch : f.form->edtAccount)->setText(u"222"_s);
        f.form->saveClick();
        const BankRow stored = *BankStore(DM()).find(id);
        // 111 survives in both cases: with the same box because the save is refused, with another
        // box because the untouched branch is not written back.
        QCOMPARE(stored.branch, u"111"_s);
        if (sameBox) {
            QCOMPARE(f.dialogs.shown.size(), 1);
            QVERIFY2(f.dialogs.lastText().contains(u"کد شعبه"_s), qPrintable(f.dialogs.lastText()));
            QCOMPARE(f.form->edit_mode(), u"e"_s);
            QCOMPARE(f.form->edtBranch->text(), u"222"_s);
            QCOMPARE(QApplication::focusWidget(), f.form->edtBranch);
        } else {
            QVERIFY(f.dialogs.shown.isEmpty());
            QCOMPARE(f.form->edit_mode(), u"g"_s);
            QCOMPARE(stored.ac_no, u"222"_s);
        }
    }

    void closeQuestion_data()
    {
        // An empty account stands for "as it was before the edit", which the test reads from the
        // store first.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("account");
        QTest::newRow("yes") << int(mrYes) << true << "987";
        QTest::newRow("no") << int(mrNo) << true << "";
        QTest::newRow("cancel") << int(mrCancel) << false << "";
    }

    void closeQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(QString, account);
        Fixture f;
        const qint64 id = f.cell(f.form->currentRow(), idColumn).toLongLong();
        const QString before = BankStore(DM()).find(id)->ac_no;
        f.tell(u"f2"_s);
        f.form->edtAccount->setText(u"987"_s);
        // The answer has to be queued before the key name is sent, because the question is asked
        // and answered inside that call.
        f.dialogs.answers = {answer};
        f.tell(u"ctrl_f4"_s);
        QCOMPARE(f.dialogs.lastText(), u"سند تغيير کرده و ذخيره نشده است ، ايا ذخيره شود؟"_s);
        QCOMPARE(f.form->isVisible(), !closes);
        QCOMPARE(BankStore(DM()).find(id)->ac_no, account.isEmpty() ? before : account);
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestFrmBank)
#include "tst_frmbank.moc"
