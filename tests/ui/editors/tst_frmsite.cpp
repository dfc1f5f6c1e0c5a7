/*
 * Exercises the workshop editor against a real database: numbering, the copied mapping rows,
 * required and refused texts, edits that collide with another tab, failed saves, deleting and
 * closing. Fixture prepares workshops 1, 2 and 5 and leaves the form unbuilt until show(), so a
 * test can first alter tables or install a trigger. Input then goes in through keys, key names or
 * the click handlers, and results are read from the widgets, from the recorded dialogs and from
 * SiteStore or plain SQL. Rows changed behind the form's back stay unseen until F5 or the start of
 * an edit, which several tests depend on.
 */
#include "data/messages.h"
#include "data/sitestore.h"
#include "editors/frmsite.h"
#include "scripteddialogs.h"
#include "testfolder.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// For statements that return nothing of interest. A failure is reported with the SQL text, since
// the line number would be the same for every caller.
void exec(const QString &sql)
{
    QSqlQuery q(DM().UniConnection1());
    QVERIFY2(q.exec(sql), qPrintable(sql));
}

// The first column of the first row. A failed statement and an empty result both give an invalid
// QVariant, which toInt() turns into 0.
QVariant scalar(const QString &sql)
{
    QSqlQuery q(DM().UniConnection1());
    return q.exec(sql) && q.next() ? q.value(0) : QVariant();
}

// Fills in the number and the name; the other fields keep what a default SiteRow holds.
SiteRow site(qint64 code, const QString &name)
{
    SiteRow r;
    r.site_code = code;
    r.site_name = name;
    return r;
}

// How many dskwor rows belong to one workshop. Zero also comes back if the query fails, so a test
// comparing two counts should know that one of them is above zero.
int mappingRows(qint64 site)
{
    return scalar(u"select count(*) from dskwor where site_code = %1"_s.arg(site)).toInt();
}

// Which toolbar buttons are on, in toolbar order, as a string of 0 and 1.
QString enabledButtons(const RecordEditor &form)
{
    // A dash stands for a button the form does not have. "1110011" reads: New, Edit and Delete on,
    // Save and Cancel off, Help and Exit on, which is the list page; "0001110" is the detail page.
    QString out;
    for (auto c : {RecordEditor::New, RecordEditor::Edit, RecordEditor::Delete, RecordEditor::Save,
                   RecordEditor::Cancel, RecordEditor::Help, RecordEditor::Exit})
        out += form.button(c) ? (form.button(c)->isEnabled() ? u'1' : u'0') : u'-';
    return out;
}

// The form is declared after the folder and the dialogs and so is destroyed before them.
struct Fixture {
    TestFolder folder;
    ScriptedDialogs dialogs;
    std::unique_ptr<TfrmSite> form;
    // Set by the form's OnClose handler, so a test can tell a close that went through from one
    // that was called off.
    bool closed = false;

    Fixture()
    {
        folder.connect();
        // Workshops 1, 2 and 5, as if 3 and 4 had been deleted.
        for (int code : {2, 3, 4, 5})
            SiteStore(DM()).insert(site(code, u"کارگاه %1"_s.arg(code)));
        // The gap matters: the next workshop has to be 6, one above the highest, and not 3. In the
        // list, row 0 is workshop 1, row 1 is workshop 2 and row 2 is workshop 5.
        exec(u"delete from site where site_code in (3, 4)"_s);
    }

    // Kept apart from the constructor so that a test can change the database before the form first
    // reads it.
    void show()
    {
        form = std::make_unique<TfrmSite>();
        form->OnClose = [this](TaskForm *) { closed = true; };
        form->show();
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    // The index is a position in the list, not a workshop number: selectRow(1) picks workshop 2.
    void selectRow(int row) { form->grid()->setCurrentIndex(form->grid()->model()->index(row, 0)); }
    QString cell(int row, int column) const { return form->grid()->model()->index(row, column).data().toString(); }
    int rows() const { return form->grid()->model()->rowCount(); }
    void key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form.get(), Qt::Key(key), mods);
    }
};

} // namespace

class TestFrmSite : public QObject {
    Q_OBJECT
private slots:
    void showsTheListWithTheModeTable()
    {
        Fixture f;
        f.show();
        QCOMPARE(f.form->windowTitle(), u"کارگاه"_s);
        QCOMPARE(f.rows(), 3);
        QCOMPARE(f.form->footer()->text(), u"3"_s);
        QCOMPARE(f.form->grid()->model()->headerData(2, Qt::Horizontal).toString(), u"نام کارگاه"_s);
        QCOMPARE(f.form->grid()->verticalHeader()->defaultSectionSize(), 30);
        QCOMPARE(f.form->edit_mode(), u"g"_s);
        QVERIFY(f.form->onListPage());
        QCOMPARE(enabledButtons(*f.form), u"1110011"_s);
        QCOMPARE(QApplication::focusWidget(), f.form->grid());
        QCOMPARE(f.form->grid()->currentIndex().column(), 0);
        // The focused column holds the workshop numbers, so typing 5 jumps to the third row, index
        // 2.
        QTest::keyClicks(f.form->grid(), u"5"_s); // incremental search in the focused column
        QCOMPARE(f.form->currentRow(), 2);

        f.form->newClick();
        QCOMPARE(f.form->edit_mode(), u"i"_s);
        QVERIFY(!f.form->onListPage());
        QCOMPARE(enabledButtons(*f.form), u"0001110"_s);
        QCOMPARE(QApplication::focusWidget(), f.form->edtBimeNo);
        QVERIFY(f.form->edtName->text().isEmpty());
        f.form->cancelClick();
        QCOMPARE(f.form->edit_mode(), u"g"_s);
        QCOMPARE(enabledButtons(*f.form), u"1110011"_s);

        f.selectRow(1);
        f.form->editClick();
        QCOMPARE(f.form->edit_mode(), u"e"_s);
        QCOMPARE(enabledButtons(*f.form), u"0001110"_s);
        QCOMPARE(f.form->edtCode->text(), u"2"_s);
        QCOMPARE(f.form->edtName->text(), u"کارگاه 2"_s);
        // The number identifies the row being edited, so it is shown but cannot be typed over.
        QVERIFY(!f.form->edtCode->isEnabled());
        // The tooltips carry the hints.
        QCOMPARE(f.form->button(RecordEditor::Delete)->toolTip(), u"Ctrl+Del"_s);
        QCOMPARE(f.form->button(RecordEditor::Delete)->text(), u"حذف"_s);
    }

    // Every key of the key table, on both pages, typed and as a key name.
    void keys_data()
    {
        // A row gives the mode to start in, the key with its modifiers, the same key as a name,
        // and what must be true afterwards. A mode after of "g" also means the list page is in
        // front.
        QTest::addColumn<QString>("startMode");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("mods");
        QTest::addColumn<QString>("keyName");
        QTest::addColumn<QString>("modeAfter");
        QTest::addColumn<bool>("asked");  // a question was asked (delete, close)
        QTest::addColumn<bool>("closed"); // the form closed
        const int ctrl = int(Qt::ControlModifier);
        QTest::newRow("list F2 edits") << "g" << int(Qt::Key_F2) << 0 << "f2"
                                       << "e" << false << false;
        QTest::newRow("list Insert inserts") << "g" << int(Qt::Key_Insert) << 0 << "insert"
                                             << "i" << false << false;
        QTest::newRow("list Ctrl+Delete asks") << "g" << int(Qt::Key_Delete) << ctrl << "ctrl_delete"
                                               << "g" << true << false;
        QTest::newRow("list Ctrl+S saves nothing") << "g" << int(Qt::Key_S) << ctrl << "ctrl_s"
                                                   << "g" << false << false;
        QTest::newRow("list Ctrl+P nothing") << "g" << int(Qt::Key_P) << ctrl << "ctrl_p"
                                             << "g" << false << false;
        QTest::newRow("list Escape nothing") << "g" << int(Qt::Key_Escape) << ctrl << "escape"
                                             << "g" << false << false;
        // Nothing can be unsaved on the list, so the form closes without a question.
        QTest::newRow("list Ctrl+F4 exits") << "g" << int(Qt::Key_F4) << ctrl << "ctrl_f4"
                                            << "g" << false << true;
        QTest::newRow("detail F2 nothing") << "e" << int(Qt::Key_F2) << 0 << "f2"
                                           << "e" << false << false;
        QTest::newRow("detail F5 nothing") << "e" << int(Qt::Key_F5) << 0 << "f5"
                                           << "e" << false << false;
        QTest::newRow("detail Insert nothing") << "e" << int(Qt::Key_Insert) << 0 << "insert"
                                               << "e" << false << false;
        QTest::newRow("detail Ctrl+Delete nothing") << "e" << int(Qt::Key_Delete) << ctrl << "ctrl_delete"
                                                    << "e" << false << false;
        QTest::newRow("detail Ctrl+P nothing") << "e" << int(Qt::Key_P) << ctrl << "ctrl_p"
                                               << "e" << false << false;
        QTest::newRow("detail Escape nothing") << "e" << int(Qt::Key_Escape) << ctrl << "escape"
                                               << "e" << false << false;
        // Saving leads back to the list, hence "g" afterwards.
        QTest::newRow("detail Ctrl+S saves") << "e" << int(Qt::Key_S) << ctrl << "ctrl_s"
                                             << "g" << false << false;
        // The question is answered with Cancel, so the form stays open in mode "e".
        QTest::newRow("detail Ctrl+F4 asks") << "e" << int(Qt::Key_F4) << ctrl << "ctrl_f4"
                                             << "e" << true << false;
    }

    void keys()
    {
        QFETCH(QString, startMode);
        QFETCH(int, key);
        QFETCH(int, mods);
        QFETCH(QString, keyName);
        QFETCH(QString, modeAfter);
        QFETCH(bool, asked);
        QFETCH(bool, closed);
        // Both routes get a Fixture of their own, so what the typed key saved or closed cannot
        // influence the run by name.
        for (bool byName : {false, true}) {
            Fixture f;
            // Answers that change nothing: No to the delete, Cancel to the close.
            f.dialogs.answers = {startMode == u"g"_s ? int(mrNo) : int(mrCancel)};
            f.show();
            f.selectRow(1);
            if (startMode == u"e"_s) {
                f.form->editClick();
                // With the focus inside a text box the typed key reaches the box first, which
                // checks that the editor's keys still work from there.
                f.form->edtFarm->setFocus();
                f.form->edtFarm->setText(u"تغيير"_s); // something for Ctrl+S and the close question
            }
            if (byName) {
                KeyNameEvent message(keyName);
                QCoreApplication::sendEvent(f.form.get(), &message);
            } else {
                f.key(key, Qt::KeyboardModifiers(mods));
            }
            QCOMPARE(f.form->edit_mode(), modeAfter);
            QCOMPARE(f.form->onListPage(), modeAfter == u"g"_s);
            QCOMPARE(!f.dialogs.shown.isEmpty(), asked);
            QCOMPARE(f.closed, closed);
            // Holds for every row of the table: the one delete that is asked about is answered
            // with No, and no key adds a workshop by itself.
            QCOMPARE(SiteStore(DM()).count(), 3);
            // Mode "g" alone would not prove a save, because a cancelled edit ends there too, so
            // the stored value is read.
            if (keyName == u"ctrl_s"_s && startMode == u"e"_s)
                QCOMPARE(SiteStore(DM()).find(2)->farm, u"تغيير"_s);
        }
    }

    void f5RereadsTheList()
    {
        Fixture f;
        f.show();
        SiteStore(DM()).insert(site(9, u"نو"_s));
        // The list does not follow the table on its own; the new row appears with the key name
        // and, for the second insert, with the typed key.
        QCOMPARE(f.rows(), 3);
        KeyNameEvent message(u"f5"_s);
        QCoreApplication::sendEvent(f.form.get(), &message);
        QCOMPARE(f.rows(), 4);
        SiteStore(DM()).insert(site(10, u"نو"_s));
        f.key(Qt::Key_F5);
        QCOMPARE(f.rows(), 5);
    }

    // Numbering after the highest number, and the copy of workshop 1's mapping
    // in mode "i" only.
    void newWorkshops()
    {
        Fixture f;
        const int template1 = mappingRows(1);
        // Comparing copies with an empty template would prove nothing.
        QVERIFY(template1 > 0);
        f.show();
        f.form->newClick();
        QTest::keyClicks(f.form->edtName, u"Name's \"six\""_s);
        f.form->edtFarm->setText(u"کارفرما"_s);
        f.form->saveClick();
        QVERIFY(f.dialogs.shown.isEmpty());
        QCOMPARE(f.form->edit_mode(), u"g"_s);
        // One above the highest number, 5 + 1, although 3 and 4 are free.
        const std::optional<SiteRow> six = SiteStore(DM()).find(6);
        QVERIFY(six);
        QCOMPARE(six->site_name, u"Name's \"six\""_s); // bound, unchanged
        // The expected default is read from the table's own definition, so this check follows the
        // schema.
        QCOMPARE(six->excel_end_detect, scalar(u"select dflt_value from pragma_table_info('site') "
                                               u"where name = 'excel_end_detect'"_s));
        QCOMPARE(mappingRows(6), template1);
        QCOMPARE(f.rows(), 4);
        QCOMPARE(f.cell(f.form->currentRow(), 0), u"6"_s); // the new row is current
        QCOMPARE(f.cell(3, 2), u"Name's \"six\""_s);

        // Editing copies nothing, and keeps the columns it does not show.
        exec(u"update site set excel_file = 'book.xlsx' where site_code = 6"_s);
        // F5 does its work on the list, so the grid takes the focus before the key is typed.
        f.form->grid()->setFocus();
        f.key(Qt::Key_F5);
        f.form->editClick();
        f.form->edtAddr->setText(u"تهران"_s);
        f.key(Qt::Key_S, Qt::ControlModifier);
        // A copy made on editing as well would leave twice as many rows.
        QCOMPARE(mappingRows(6), template1);
        QCOMPARE(SiteStore(DM()).find(6)->addr, u"تهران"_s);
        QCOMPARE(SiteStore(DM()).find(6)->excel_file, u"book.xlsx"_s);

        // Without workshop 1 a new workshop gets no mapping.
        exec(u"delete from dskwor where site_code = 1"_s);
        exec(u"delete from site where site_code = 1"_s);
        f.form->newClick();
        f.form->edtName->setText(u"هفت"_s);
        f.form->saveClick();
        // Again the highest plus one, 6 + 1, even though number 1 is now free.
        QCOMPARE(SiteStore(DM()).codes(), (QList<qint64>{2, 5, 6, 7}));
        QCOMPARE(mappingRows(7), 0);
    }

    void firstWorkshopIsNumberOne()
    {
        Fixture f;
        // Emptied after the Fixture has inserted its workshops and before show(), so the form
        // opens on an empty list and there is no highest number to count from.
        exec(u"delete from dskwor"_s);
        exec(u"delete from site"_s);
        f.show();
        f.form->newClick();
        f.form->edtName->setText(u"اول"_s);
        f.form->saveClick();
        QVERIFY(f.dialogs.shown.isEmpty());
        QCOMPARE(SiteStore(DM()).codes(), QList<qint64>{1});
    }

    void nameIsRequired_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString();
        // Blanks must count as no name, so a plain test for an empty string would not be enough.
        QTest::newRow("blanks") << u"   "_s;
    }
    void nameIsRequired()
    {
        QFETCH(QString, name);
        Fixture f;
        f.show();
        f.form->newClick();
        f.form->edtName->setText(name);
        f.form->edtFarm->setText(u"کارفرما"_s);
        f.form->saveClick();
        // Compares the whole list of messages, so a second message box would fail the test too.
        QCOMPARE(f.dialogs.texts(), QStringList{u"نام سايت را وارد کنيد"_s});
        QCOMPARE(QApplication::focusWidget(), f.form->edtName);
        QCOMPARE(f.form->edit_mode(), u"i"_s);
        QCOMPARE(f.form->edtFarm->text(), u"کارفرما"_s);
        QCOMPARE(SiteStore(DM()).count(), 3);
    }

    // Two tabs on workshop 2: the other saves first, then this one. Only the
    // boxes typed into are written, never over what the other tab stored in
    // them; the task forms' settings stored meanwhile survive either way.
    void staleEdits_data()
    {
        QTest::addColumn<QString>("other");   // the box the other tab changes, or "deleted"
        QTest::addColumn<QString>("refused"); // what the message names; empty: saved
        QTest::newRow("the same box") << u"farm"_s << u"کارفرما"_s;
        QTest::newRow("another box") << u"addr"_s << QString();
        QTest::newRow("deleted") << u"deleted"_s << u"کارگاه 2"_s;
    }
    void staleEdits()
    {
        QFETCH(QString, other);
        QFETCH(QString, refused);
        Fixture f;
        f.show();
        f.selectRow(1);
        f.form->editClick();
        // A second editor in the same process, sharing the database behind DM(). Both have
        // workshop 2 open for editing before anything is stored.
        TfrmSite tab;
        tab.show();
        tab.grid()->setCurrentIndex(tab.grid()->model()->index(1, 0));
        tab.editClick();
        QCOMPARE(tab.edtCode->text(), u"2"_s);
        // Stored after both forms have loaded the row. A save that wrote back the complete loaded
        // row would undo start_no and ym, which is what the checks below would catch.
        SiteStore(DM()).set(2, {{u"start_no"_s, 7}, {u"ym"_s, u"140305"_s}}); // the insurance form's settings
        if (other == u"deleted"_s) {
            SiteStore(DM()).remove(2);
        } else {
            (other == u"farm"_s ? tab.edtFarm : tab.edtAddr)->setText(u"از تب ديگر"_s);
            tab.saveClick();
            QCOMPARE(tab.edit_mode(), u"g"_s);
        }

        // From here this form is out of date: the row it loaded has since been changed or removed.
        f.form->edtFarm->setText(u"تايپ شده"_s);
        f.form->saveClick();
        const std::optional<SiteRow> stored = SiteStore(DM()).find(2);
        // The two tabs touched different boxes, so both changes must be in the row, together with
        // the settings stored in between.
        if (refused.isEmpty()) {
            QVERIFY2(f.dialogs.texts().isEmpty(), qPrintable(f.dialogs.texts().join(u" | "_s)));
            QCOMPARE(f.form->edit_mode(), u"g"_s);
            QCOMPARE(stored->farm, u"تايپ شده"_s);
            QCOMPARE(stored->addr, u"از تب ديگر"_s);
            QCOMPARE(stored->start_no, QVariant(7));
            QCOMPARE(stored->ym, u"140305"_s);
            return;
        }
        QCOMPARE(f.dialogs.texts().size(), 1);
        QVERIFY2(f.dialogs.lastText().contains(refused), qPrintable(f.dialogs.lastText()));
        QCOMPARE(f.form->edit_mode(), u"e"_s);
        QCOMPARE(f.form->edtFarm->text(), u"تايپ شده"_s);
        // The refused text still counts as unsaved, so closing now would ask about it.
        QVERIFY(f.form->modified());
        if (other == u"deleted"_s) {
            QVERIFY(!stored);
        } else {
            QCOMPARE(QApplication::focusWidget(), f.form->edtFarm);
            QCOMPARE(stored->farm, u"از تب ديگر"_s);
            // The other tab's save had already gone through by then, so this also shows that it
            // left the settings alone.
            QCOMPARE(stored->start_no, QVariant(7));
        }
    }

    // An edit starts from the row as stored, not as the list last read it.
    void editRereadsTheRow()
    {
        Fixture f;
        f.show();
        f.selectRow(1);
        // The list was read before this, so an edit filled from the list would show the old
        // employer, and saving it could write that back.
        SiteStore(DM()).set(2, {{u"farm"_s, u"تازه"_s}});
        f.form->editClick();
        QCOMPARE(f.form->edtFarm->text(), u"تازه"_s);
        f.form->edtAddr->setText(u"تهران"_s);
        f.form->saveClick();
        QCOMPARE(f.form->edit_mode(), u"g"_s);
        QCOMPARE(SiteStore(DM()).find(2)->farm, u"تازه"_s);
    }

    // A database error rolls the whole save back: the row and the mapping copy.
    void failedSave_data()
    {
        // The trigger column is the middle of the create statement, saying when and on which table
        // the save is to fail.
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("mode");
        QTest::newRow("site insert") << "before insert on site"
                                     << "i";
        QTest::newRow("mapping copy") << "before insert on dskwor"
                                      << "i";
        QTest::newRow("site update") << "before update on site"
                                     << "e";
    }

    void failedSave()
    {
        QFETCH(QString, trigger);
        QFETCH(QString, mode);
        Fixture f;
        // For the first row this becomes "create trigger boom before insert on site begin ...". It
        // is installed after the Fixture's own inserts, which it would otherwise abort.
        exec(u"create trigger boom %1 begin select raise(abort, 'boom'); end"_s.arg(trigger));
        const int mapping = scalar(u"select count(*) from dskwor"_s).toInt();
        f.show();
        f.selectRow(1);
        // Switches the page through the property instead of a button, so one line serves both
        // modes. With "e" the selected row, workshop 2, is the one being edited.
        f.form->setProperty("edit_mode", mode);
        f.form->edtName->setText(u"ذخيره نشده"_s);
        f.form->saveClick();
        QCOMPARE(f.dialogs.shown.size(), 1);
        QVERIFY2(f.dialogs.lastText().contains(u"boom"_s), qPrintable(f.dialogs.lastText()));
        QCOMPARE(f.form->edit_mode(), mode);
        QCOMPARE(f.form->edtName->text(), u"ذخيره نشده"_s);
        QVERIFY(f.form->modified());
        // In the mapping copy case the site table itself accepts the insert, so the unchanged
        // numbers show that no half-saved workshop is left without its mapping.
        QCOMPARE(SiteStore(DM()).codes(), (QList<qint64>{1, 2, 5}));
        QCOMPARE(SiteStore(DM()).find(2)->site_name, u"کارگاه 2"_s);
        QCOMPARE(scalar(u"select count(*) from dskwor"_s).toInt(), mapping);
        // Once the fault is gone the same row saves.
        exec(u"drop trigger boom"_s);
        // The same page is saved again without retyping, so the failed attempt must not have left
        // a transaction open or changed the mode. Exactly one row carries the name: a new one for
        // "i", workshop 2 renamed for "e".
        f.form->saveClick();
        QCOMPARE(f.form->edit_mode(), u"g"_s);
        QVERIFY(scalar(u"select count(*) from site where site_name = 'ذخيره نشده'"_s).toInt() == 1);
    }

    void deleting()
    {
        Fixture f;
        f.show();
        // The highest workshop goes with its mapping, so the next one numbered
        // like it starts from a single copy.
        SiteStore(DM()).insert(site(6, u"شش"_s));
        exec(u"insert into dskwor (site_code, line_no, bime_field) values (6, 1, 'DSW_ID1')"_s);
        f.key(Qt::Key_F5);
        // The list is now 1, 2, 5, 6, so row 3 is workshop 6.
        f.selectRow(3);
        // One answer for each of the three deleteClick() calls, used in this order.
        f.dialogs.answers = {mrNo, mrCancel, mrYes};
        f.form->deleteClick();
        QCOMPARE(f.dialogs.lastText(), u"سايت شش با کد 6 حذف خواهد شد ، آيا مطمئن هستيد؟ "_s);
        QCOMPARE(f.dialogs.shown.last().kind, TMsgDlgType::mtConfirmation);
        QCOMPARE(f.dialogs.shown.last().buttons, mbYesNo);
        QCOMPARE(SiteStore(DM()).count(), 4); // No keeps it
        f.form->deleteClick();                // the question closed without an answer keeps it too
        QCOMPARE(SiteStore(DM()).count(), 4);
        f.form->deleteClick();
        QCOMPARE(SiteStore(DM()).codes(), (QList<qint64>{1, 2, 5}));
        QCOMPARE(mappingRows(6), 0);
        QCOMPARE(f.rows(), 3);
        f.form->newClick();
        f.form->edtName->setText(u"شش دوباره"_s);
        f.form->saveClick();
        // With workshop 6 gone the highest is 5, so the new one is numbered 6 again. Had the old
        // mapping row stayed behind, the count would be one more than workshop 1's.
        QCOMPARE(mappingRows(6), mappingRows(1));

        // The last workshop stays.
        exec(u"delete from site where site_code <> 1"_s);
        f.key(Qt::Key_F5);
        // Forgets the earlier questions, so the comparison below sees just what the last delete
        // says.
        f.dialogs.clear();
        f.selectRow(0);
        f.form->deleteClick();
        // The refusal comes instead of the question, so no answer is queued for it.
        QCOMPARE(f.dialogs.texts(),
                 QStringList{u"حداقل يک سايت بايد باقي بماند ، در صورت نياز اطلاعات آن را تغيير دهيد"_s});
        QCOMPARE(SiteStore(DM()).count(), 1);
    }

    void closeQuestion_data()
    {
        // The last column is the number of workshops afterwards, starting from three: a save makes
        // four.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("workshops");
        QTest::newRow("yes saves") << int(mrYes) << true << 4;
        QTest::newRow("no discards") << int(mrNo) << true << 3;
        QTest::newRow("cancel stays") << int(mrCancel) << false << 3;
    }

    void closeQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(int, workshops);
        Fixture f;
        f.show();
        // Right after New nothing has changed: no question, no row.
        f.form->newClick();
        QVERIFY(f.form->Close());
        QVERIFY(f.dialogs.shown.isEmpty());
        QCOMPARE(SiteStore(DM()).count(), 3);

        // Closing hid the form but did not destroy it, so the same object is shown again for the
        // second half.
        f.form->show();
        f.form->newClick();
        f.form->edtName->setText(u"بسته"_s);
        f.dialogs.answers = {answer};
        QCOMPARE(f.form->Close(), closes);
        QCOMPARE(f.dialogs.lastText(), u"سند تغيير کرده و ذخيره نشده است ، ايا ذخيره شود؟"_s);
        QCOMPARE(f.dialogs.shown.last().buttons, mbYesNoCancel);
        QCOMPARE(SiteStore(DM()).count(), workshops);
        // Saving from the close question must do all that the Save button does, including the copy
        // of the mapping.
        if (answer == mrYes)
            QCOMPARE(mappingRows(6), mappingRows(1));
    }

    void closeQuestionKeepsTheFormWhenTheSaveFails()
    {
        Fixture f;
        f.show();
        f.form->newClick();
        // Makes the form modified while the name stays empty, so the question is asked and the
        // save that follows Yes is refused.
        f.form->edtFarm->setText(u"بی نام"_s);
        f.dialogs.answers = {mrYes};
        QVERIFY(!f.form->Close());
        // The last message is the one about the name, which came after the close question; the
        // form then has to stay so the typed text is not lost.
        QCOMPARE(f.dialogs.lastText(), u"نام سايت را وارد کنيد"_s);
    }

    void enterMovesOnAndPersianKeyboard()
    {
        Fixture f;
        f.show();
        f.form->newClick();
        // Starts from the other keyboard, so a switch to Persian can be told from a state that was
        // already there.
        DM().lang1.setFarsiLang(false);
        f.form->edtName->setFocus();
        QVERIFY(!DM().lang1.FarsiLang()); // the name box does not switch
        f.key(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.form->edtFarm);
        f.key(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.form->edtAddr);
        // Somewhere between leaving the name and reaching the address the keyboard has turned
        // Persian.
        QVERIFY(DM().lang1.FarsiLang());
    }

    // A text the insurance header could not hold is refused on saving, naming
    // the box and the character, with the focus on that box.
    void refusedTexts_data()
    {
        // The last column is how the message must begin; whatever follows it is left open by
        // startsWith.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("said");
        QTest::newRow("tab in the name") << u"name"_s << u"کارگاه\tيک"_s
                                         << u"نام کارگاه : حرف کنترلي U+0009 (Tab) دارد"_s;
        // Written as an escape because the character is invisible and would change the direction
        // of the text around it in this source.
        QTest::newRow("override in the employer") << u"farm"_s << u"شرکت\u202E"_s << u"کارفرما : نويسه نامرئي U+202E"_s;
        QTest::newRow("emoji in the address") << u"addr"_s << u"پلاک \U0001F3E0"_s << u"آدرس کارگاه : نويسه U+1F3E0"_s;
        QTest::newRow("letters in the code") << u"code"_s << u"12AB"_s << u"کد کارگاه بايد فقط رقم باشد"_s;
    }
    void refusedTexts()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, said);
        Fixture f;
        f.show();
        f.form->newClick();
        // A valid name first, so that in the rows about other boxes the required-name check cannot
        // be what refuses the save.
        f.form->edtName->setText(u"کارگاه تازه"_s);
        // The box "code" is the last case and means edtBimeNo, not edtCode, which holds the
        // workshop's own number.
        QLineEdit *edit = box == u"name"_s   ? f.form->edtName
                          : box == u"farm"_s ? f.form->edtFarm
                          : box == u"addr"_s ? f.form->edtAddr
                                             : f.form->edtBimeNo;
        edit->setText(text);
        f.form->saveClick();
        QCOMPARE(f.dialogs.texts().size(), 1);
        QVERIFY2(f.dialogs.lastText().startsWith(said), qPrintable(f.dialogs.lastText()));
        QCOMPARE(QApplication::focusWidget(), edit);
        QCOMPARE(f.form->edit_mode(), u"i"_s);
        QCOMPARE(SiteStore(DM()).count(), 3);
    }

    void codeKeptAsDigits()
    {
        // Persian digits and blanks around the code are folded away on saving.
        Fixture f;
        f.show();
        f.form->newClick();
        f.form->edtName->setText(u"کارگاه تازه"_s);
        // Ten Persian digits between two blanks; the ASCII form is what must reach the table,
        // under the next number, 6.
        f.form->edtBimeNo->setText(u" ۱۲۳۴۵۶۷۸۹۰ "_s);
        f.form->saveClick();
        QVERIFY2(f.dialogs.texts().isEmpty(), qPrintable(f.dialogs.texts().join(u" | "_s)));
        QCOMPARE(SiteStore(DM()).find(6)->bime_no, u"1234567890"_s);
    }

    void hintsWhenTheHeaderFieldIsTooShort()
    {
        Fixture f;
        f.show();
        f.form->newClick();
        f.form->edtBimeNo->setText(u"1234567890"_s);
        QVERIFY(f.form->hintBimeNo->text().isEmpty());
        // Eleven digits, one more than fits. The hint appears as the text changes and contains the
        // limit, 10; Persian digits count one each, as ASCII ones do.
        f.form->edtBimeNo->setText(u"۱۲۳۴۵۶۷۸۹۰۱"_s);
        QVERIFY(f.form->hintBimeNo->text().contains(u"10"_s));
        // The edge of the range: 30 letters give no hint, 31 do, and the hint then names 30.
        f.form->edtName->setText(QString(30, u'ن'));
        QVERIFY(f.form->hintName->text().isEmpty());
        f.form->edtName->setText(QString(31, u'ن'));
        QVERIFY(f.form->hintName->text().contains(u"30"_s));
        f.form->edtAddr->setText(QString(41, u'آ'));
        QVERIFY(f.form->hintAddr->text().contains(u"40"_s));
        // A hint only: the long name saves.
        f.form->saveClick();
        // Stored at its full 31 letters, so the limit is not applied by cutting the name either.
        QCOMPARE(SiteStore(DM()).find(6)->site_name, QString(31, u'ن'));
    }
};

// Runs the slots under a QApplication, so this source builds into a test program of its own,
// separate from the other editors.
QTEST_MAIN(TestFrmSite)
#include "tst_frmsite.moc"
