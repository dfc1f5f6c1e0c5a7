// The insurance file viewer driven offscreen over pairs another program wrote
// (tests/data/bimefile/make_pairs.py).

#include "pairfixture.h"
#include "bimefile/frmbimefile.h"
#include "bimefile/insurancetablemodel.h"
#include "data/tdm.h"
#include "history/historystore.h"
#include "report/report.h"
#include "report/reportpreview.h"
#include "scripteddialogs.h"
#include "testfolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// What each test works with: a fresh program folder, scripted dialogs, file pairs and the open
// form. The form is declared last and so destroyed first, while the dialog provider and the data
// module are still there.
struct Fixture {
    TestFolder folder;
    ScriptedDialogs dialogs;
    PairFixture pairs;
    std::unique_ptr<TfrmBimeFile> form;

    Fixture()
    {
        // Connected before the form is made, so the form finds an open database from its first
        // moment.
        folder.connect();
        form = std::make_unique<TfrmBimeFile>();
        form->show();
        QApplication::setActiveWindow(form.get());
        // typeInto() finds the editor through the application's focus widget, which exists only in
        // an active window.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    void pick(const QString &pair, const QString &name)
    {
        // Queued before the click, because the click asks for the file name at once and an empty
        // queue answers with an empty name.
        dialogs.openFiles << pairs.file(pair, name);
        QTest::mouseClick(form->fileButton, Qt::LeftButton);
    }
    // The style of a total label: "green", "red" or "" (uncoloured).
    QString colour(int label) const
    {
        const QString style = form->totalLabels.at(label)->styleSheet();
        return style.contains(u"#008000"_s) ? u"green"_s : style.contains(u"#D00000"_s) ? u"red"_s : QString();
    }
    QStringList colours() const
    {
        QStringList out;
        for (int i = 0; i < form->totalLabels.size(); ++i)
            out << colour(i);
        return out;
    }
    // Finds a column by its field name, so that the tests do not depend on the column order; -1
    // when no column has that field.
    int column(const InsuranceTableModel *model, const QString &field) const
    {
        for (int c = 0; c < model->columnCount(); ++c) {
            if (model->columns().at(c).field == field)
                return c;
        }
        return -1;
    }
    // The text as the grid displays it, with codes and amounts already turned into readable form,
    // not the bytes of the file.
    QString cell(int row, const QString &field) const
    {
        const InsuranceTableModel *m = form->workerModel();
        return m->index(row, column(m, field)).data().toString();
    }
    // Types into a cell of the employee grid as a user does: F2, the text, Enter.
    void typeInto(int row, const QString &field, const QString &text)
    {
        QTableView *grid = form->workerGrid;
        const QModelIndex index = form->workerModel()->index(row, column(form->workerModel(), field));
        grid->setFocus();
        grid->setCurrentIndex(index);
        QTest::keyClick(grid, Qt::Key_F2);
        // Where editing is not allowed F2 opens no editor, so the focus is not on a line edit and
        // nothing is typed. editsOnlyWhenAllowed() relies on this to try an edit that must have no
        // effect.
        QWidget *editor = QApplication::focusWidget();
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            // The typed text replaces the old value instead of being added to it.
            line->selectAll();
            for (const QChar ch : text) { // Persian letters too, as a keyboard sends them
                // The letter travels as the event's text, which is what a line edit inserts, so no
                // key code is needed for it.
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
                QApplication::sendEvent(line, &press);
            }
            QTest::keyClick(line, Qt::Key_Return);
            QCoreApplication::processEvents(); // the delegate commits Enter queued
        }
    }
};

} // namespace

class TestFrmBimeFile : public QObject {
    Q_OBJECT

private slots:
    // Either file of a pair leads to both: the first pick here is the header file and the second,
    // in another pair, is the employee file. Both layouts go through the same form, so the second
    // load must also undo what the first one hid.
    void opensThePairOfEitherFile()
    {
        Fixture f;
        // Before a pick the box holds a folder alone, which its closing separator shows.
        QVERIFY(f.form->cxButtonEdit1->text().endsWith(QDir::separator()));
        QCOMPARE(f.form->totalLabels.at(0)->text(), u"تعداد"_s);
        QVERIFY(!f.form->cxCheckBox1->isChecked());

        f.pick(u"plain"_s, u"dskkar05.dbf"_s);
        QCOMPARE(QFileInfo(f.form->pair().workerPath).fileName(), u"dskwor05.dbf"_s);
        QCOMPARE(f.form->workerModel()->rowCount(), 3);
        QCOMPARE(f.cell(0, u"f_name"_s), u"علی"_s);
        QCOMPARE(f.cell(0, u"l_name"_s), u"رضایی"_s);
        QCOMPARE(f.cell(1, u"sex"_s), u"زن"_s);
        // U+2066 and U+2069 open and close a left-to-right isolate, which keeps the digits and
        // commas in order inside right-to-left text.
        QCOMPARE(f.cell(0, u"DSW_MAH"_s), u"\u206630,000,000\u2069"_s);
        QCOMPARE(f.form->headerModel()->index(0, 1).data().toString(), u"صندوق"_s);
        // The older layout: its missing columns hidden, their labels uncoloured.
        const InsuranceTableModel *m = f.form->workerModel();
        for (const QString &field : {u"DSW_INC"_s, u"DSW_SPOUSE"_s, u"DSW_KOSO"_s})
            QVERIFY(f.form->workerGrid->isColumnHidden(f.column(m, field)));
        QVERIFY(!f.form->workerGrid->isColumnHidden(f.column(m, u"DSW_MAH"_s)));
        QVERIFY(f.form->headerGrid->isColumnHidden(f.column(f.form->headerModel(), u"DSK_SPOUSE"_s)));
        QCOMPARE(f.colours(), (QStringList{u"green"_s, u"green"_s, u"green"_s, u"green"_s, u"green"_s, u"green"_s,
                                           u"green"_s, {}, u"green"_s, {}, {}}));
        QCOMPARE(f.form->totalLabels.at(2)->text(), u"جمع دستمزد ماه : 80,700,000"_s);
        // A total without a column to add up still has its label, with the sum 0.
        QCOMPARE(f.form->totalLabels.at(9)->text(), u"جمع سنوات : 0"_s);

        // The wider layout, its names in capitals: every column shown, every compared label green.
        f.pick(u"clean"_s, u"DSKWOR00.DBF"_s);
        // `m` was taken while the first pair was shown, so loading another pair has to refill the
        // form's model, not replace it.
        QVERIFY(!f.form->workerGrid->isColumnHidden(f.column(m, u"DSW_INC"_s)));
        // Label 7 has no colour in either layout; labels 9 and 10 gain theirs here because this
        // layout has the columns they need.
        QCOMPARE(f.colours(), (QStringList{u"green"_s, u"green"_s, u"green"_s, u"green"_s, u"green"_s, u"green"_s,
                                           u"green"_s, {}, u"green"_s, u"green"_s, u"green"_s}));
        QCOMPARE(f.form->lstProblems->count(), 1); // the line that says all is well
        // A problem's line keeps its record number, counted from 1, in Qt::UserRole; a line
        // without one points to no record.
        QVERIFY(!f.form->lstProblems->item(0)->data(Qt::UserRole).isValid());

        // Ctrl+P prints the pair shown.
        QTest::keyClick(f.form.get(), Qt::Key_P, Qt::ControlModifier);
        // When no preview opened, the failure message lists what the program said instead.
        QVERIFY2(f.form->lastPreview, qPrintable(f.dialogs.texts().join(u'\n')));
        QCOMPARE(f.form->lastPreview->report().pageCount(), 1);
        f.form->lastPreview->close();

        // One ten-thousandth off in the header turns its label red.
        f.pick(u"off"_s, u"dskkar00.dbf"_s);
        // Each total is compared on its own: the monthly wage is off, and the next label stays
        // green.
        QCOMPARE(f.colour(2), u"red"_s);
        QCOMPARE(f.colour(3), u"green"_s);
    }

    // A failed load must not disturb the form: after each one, the path and the three records of
    // the pair loaded before are still there.
    void loadingMessagesKeepThePairShown()
    {
        Fixture f;
        f.pick(u"clean"_s, u"DSKKAR00.DBF"_s);
        const QString shown = f.form->cxButtonEdit1->text();
        // Leaves an employee file without its header file, which the second case then picks.
        QVERIFY(QFile::remove(f.pairs.file(u"plain"_s, u"dskkar05.dbf"_s)));
        const QList<std::pair<QString, QString>> cases = {
            {f.pairs.file(u"clean"_s, u"notes.dbf"_s), u"فایل انتخاب شده صحیح نمی باشد"_s},
            {f.pairs.file(u"plain"_s, u"dskwor05.dbf"_s), u"فایل DSKKAR05.dbf در مسیر وجود ندارد "_s},
        };
        for (const auto &[picked, message] : cases) {
            // Empties the log, so that texts() below holds this case's message alone.
            f.dialogs.clear();
            f.dialogs.openFiles << picked;
            QTest::mouseClick(f.form->fileButton, Qt::LeftButton);
            QCOMPARE(f.dialogs.texts(), QStringList{message});
            // The message must come through plainMessage(), not messageDialog().
            QVERIFY(f.dialogs.shown.last().plain);
            QCOMPARE(f.form->cxButtonEdit1->text(), shown);
            QCOMPARE(f.form->workerModel()->rowCount(), 3);
        }
    }

    // The same edit is tried twice, first with the check box off and then with it on. What reaches
    // the file is then read by a separate Python script, so an error shared by the program's own
    // reading and writing cannot hide.
    void editsOnlyWhenAllowed()
    {
        Fixture f;
        f.pick(u"clean"_s, u"DSKKAR00.DBF"_s);
        const QString worker = f.form->pair().workerPath;
        // The bytes are kept because an unchanged cell alone would not show that the file was left
        // unwritten.
        const QByteArray before = bytesOf(worker);
        f.typeInto(0, u"l_name"_s, u"محمد"_s);
        QCOMPARE(f.cell(0, u"l_name"_s), u"رضایی"_s);
        QCOMPARE(bytesOf(worker), before);

        f.form->cxCheckBox1->setChecked(true);
        f.typeInto(0, u"l_name"_s, u"محمد"_s);
        // Rows 0 and 1 hold 30,000,000 and 37,200,000, so 13,500,100 in row 2 brings the sum below
        // to 80,700,100.
        f.typeInto(2, u"DSW_MAH"_s, u"۱۳۵۰۰۱۰۰"_s); // Persian digits, stored as ASCII
        QVERIFY2(f.dialogs.shown.isEmpty(), qPrintable(f.dialogs.texts().join(u'\n')));
        QCOMPARE(f.cell(0, u"l_name"_s), u"محمد"_s);
        // The sums follow the file: the header's monthly total no longer matches.
        QCOMPARE(f.form->totalLabels.at(2)->text(), u"جمع دستمزد ماه : 80,700,100"_s);
        QCOMPARE(f.colour(2), u"red"_s);
        // The wage no longer equals days times the daily wage: named in the list.
        QCOMPARE(f.form->lstProblems->item(0)->data(Qt::UserRole).toInt(), 3);

        // An independent reader sees the record as written: Iran System bytes, the number right-aligned.
        const PythonRun read = runPython(u"insurance/dump_dbf.py"_s, {worker});
        const QJsonArray recs = read.json()[u"records"_s].toArray();
        // The script gives field contents in hex: eight digits are four bytes, one for each letter
        // of the name.
        QCOMPARE(recs[0].toObject()[u"DSW_LNAME"_s].toString().left(8), u"a2f59ff5"_s);
        // The field is 12 bytes wide, so the eight digits follow four spaces.
        QCOMPARE(QByteArray::fromHex(recs[2].toObject()[u"DSW_MAH"_s].toString().toLatin1()),
                 QByteArray("    13500100"));
        // The record next to the edited one keeps its amount.
        QCOMPARE(QByteArray::fromHex(recs[1].toObject()[u"DSW_MAH"_s].toString().toLatin1()),
                 QByteArray("    37200000"));
    }

    // An edit that breaks a rule of its field brings one message and changes neither the cell nor
    // the file.
    void refusedEditLeavesTheRecord()
    {
        Fixture f;
        f.pick(u"clean"_s, u"DSKKAR00.DBF"_s);
        f.form->cxCheckBox1->setChecked(true);
        const QString worker = f.form->pair().workerPath;
        const QByteArray before = bytesOf(worker);
        // One broken rule in each case: 13 digits for a width of 12, a letter in a number, 32 days
        // where 31 is the limit, and 11 characters for a width of 10.
        const QList<std::tuple<QString, QString, QString>> cases = {
            {u"DSW_MAH"_s, u"1234567890123"_s, u"براي فيلد با طول 12 بلند است"_s},
            {u"DSW_ROOZ"_s, u"12a"_s, u"عدد نيست"_s},
            {u"DSW_DD"_s, u"32"_s, u"بيش از 31 روز است"_s},
            {u"DSW_ID1"_s, u"12345678901"_s, u"براي فيلد با طول 10 بلند است"_s},
        };
        for (const auto &[field, typed, reason] : cases) {
            f.dialogs.clear();
            // Read before typing, as the value the cell has to return to.
            const QString shown = f.cell(0, field);
            f.typeInto(0, field, typed);
            QCOMPARE(f.dialogs.texts().size(), 1);
            // The message must name the field and end with the reason; the wording in between is
            // left free.
            QVERIFY2(f.dialogs.lastText().contains(field) && f.dialogs.lastText().endsWith(reason),
                     qPrintable(f.dialogs.lastText()));
            QCOMPARE(f.cell(0, field), shown);
        }
        // Compared once after all four cases, so a write by any of them that changed the file
        // shows here.
        QCOMPARE(bytesOf(worker), before);
    }

    void problemsNameEachRecord()
    {
        Fixture f;
        f.pick(u"faults"_s, u"dskwor00.dbf"_s);
        QCOMPARE(f.form->lstProblems->count(), 7);
        QCOMPARE(f.form->lblProblems->text(), u"رکوردهاي نيازمند بررسي : 7"_s);
        QVERIFY(f.form->lstProblems->item(3)->text().contains(u"DSW_SEX"_s));
        // Choosing a problem shows its record.
        f.form->lstProblems->setCurrentRow(3);
        QCOMPARE(f.form->workerGrid->currentIndex().row(), 4);
    }

    void notesGroupedByKind()
    {
        // Another program's pair: dates as yy/mm/dd and rounded daily wages
        // raise nothing; three real wage differences are one line, and the
        // label counts records.
        Fixture f;
        f.pick(u"published"_s, u"dskwor00.dbf"_s);
        QCOMPARE(f.form->lstProblems->count(), 1);
        QCOMPARE(f.form->lblProblems->text(), u"رکوردهاي نيازمند بررسي : 3"_s);
        f.form->lstProblems->setCurrentRow(0);
        // A line that stands for several records still leads to one of them.
        QCOMPARE(f.form->workerGrid->currentIndex().row(), 4);
    }

    void orderedByAColumnTitle()
    {
        Fixture f;
        f.pick(u"clean"_s, u"DSKKAR00.DBF"_s);
        const int days = f.column(f.form->workerModel(), u"DSW_DD"_s);
        QHeaderView *header = f.form->workerGrid->horizontalHeader();
        // Header sections are not widgets, so the click goes to the header's viewport at the
        // middle of the section, clear of the edges where a press would start a resize.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(days) + header->sectionSize(days) / 2, 5));
        QStringList shown;
        // cell() asks the model, not the view, so the model's own rows must have changed places.
        // One click orders them upwards.
        for (int r = 0; r < 3; ++r)
            shown << f.cell(r, u"DSW_DD"_s);
        QCOMPARE(shown, (QStringList{u"15"_s, u"30"_s, u"31"_s}));
    }

    // Follows an export to both of its results: the workbook, read back by a separate reader, and
    // the entry in the program's history.
    void exportReadBack()
    {
        Fixture f;
        // The history entry finds its workshop through the code in the header file, so site 1 is
        // given that code before the export; r.site_code below depends on it.
        QSqlQuery q(f.folder.dm().UniConnection1());
        TDM::run(q, u"update site set bime_no = '1234567890' where site_code = 1"_s); // the pair's workshop
        f.pick(u"clean"_s, u"DSKKAR00.DBF"_s);
        const QString out = f.pairs.dir.filePath(u"dskwor00.xlsx"_s);
        f.dialogs.saveFiles << out;
        f.dialogs.defaultAnswer = mrNo; // not opened afterwards
        QTest::mouseClick(f.form->btnExcel, Qt::LeftButton);
        const PythonRun read = readWorkbookBack(out);
        // Checked before the JSON is used, since a failed run would only show up as empty cells
        // further down.
        QVERIFY2(read.status == 0, read.err.constData());
        const QJsonObject book = read.json();
        QCOMPARE(book[u"sheets"_s].toArray().at(0).toString(), u"فایل بیمه"_s);
        QMap<QString, QJsonValue> cells; // "row,column" to value
        for (const QJsonValue &c : book[u"cells"_s].toArray()) {
            const QJsonArray a = c.toArray();
            // Each cell arrives as an array with its row, column and, in the fourth place, value;
            // rows and columns count from 1, so "3,5" is the first record's fifth column.
            cells.insert(QString::number(a[0].toInt()) + u',' + QString::number(a[1].toInt()), a[3]);
        }
        // Field names, titles, then the records: names decoded, amounts as numbers.
        QCOMPARE(cells.value(u"1,5"_s).toString(), u"DSW_FNAME"_s);
        QCOMPARE(cells.value(u"2,5"_s).toString(), u"نام"_s);
        QCOMPARE(cells.value(u"3,5"_s).toString(), u"علی"_s);
        QCOMPARE(cells.value(u"3,6"_s).toString(), u"رضایی"_s);
        QCOMPARE(cells.value(u"3,19"_s).toDouble(), 30000000.0);

        // On record as an export: the workshop of the header's code, its
        // month (year 03 is 1403), the records and their insurable total.
        OutputFilter exports;
        exports.kind = outputkind::exportFile;
        const QList<OutputRecord> records = HistoryStore(f.folder.dm()).records(exports);
        QCOMPARE(records.size(), 1);
        const OutputRecord &r = records.first();
        QCOMPARE(r.path, out);
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Hashed anew from the file on disk, so the recorded sum must describe the finished
        // workbook.
        QCOMPARE(r.sha256,
                 QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex()));
        QCOMPARE(r.site_code, qint64(1));
        QCOMPARE(r.ym, u"140301"_s);
        QCOMPARE(r.employees, 3);
        // Compared as an optional, so a missing total is not taken for 0.
        QCOMPARE(r.insurable, std::optional<qint64>(87200000));
    }

    // The form's keys and buttons while no pair is loaded.
    void keys()
    {
        Fixture f;
        bool closed = false;
        // Takes the place of the form's close handler, so that a close request only sets the flag.
        f.form->OnClose = [&closed](TaskForm *) { closed = true; };
        f.form->setFocus();
        QTest::keyClick(f.form.get(), Qt::Key_F5);
        QTest::keyClick(f.form.get(), Qt::Key_F2);
        // With nothing loaded, F5 and F2 neither close the form nor bring up a message.
        QVERIFY(!closed && f.dialogs.shown.isEmpty());
        // Ctrl+P before any pair: the file box holds only the folder.
        QTest::keyClick(f.form.get(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(f.dialogs.texts(), QStringList{u"فایل انتخاب شده صحیح نمی باشد"_s});
        // Export then looks for "DSKWOR.dbf" in that folder, and says it is not there.
        QTest::mouseClick(f.form->btnExcel, Qt::LeftButton);
        // This message comes through messageDialog(), unlike the load messages, which are plain.
        QVERIFY2(f.dialogs.lastText().contains(u"DSKWOR.dbf"_s) && !f.dialogs.shown.last().plain,
                 qPrintable(f.dialogs.lastText()));
        QTest::keyClick(f.form.get(), Qt::Key_F4, Qt::ControlModifier);
        QVERIFY(closed);
    }
};

// Makes main() with a QApplication, which widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestFrmBimeFile)
#include "tst_frmbimefile.moc"
