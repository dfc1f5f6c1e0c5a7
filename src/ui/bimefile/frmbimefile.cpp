/*
 * Shows a pair of insurance tables, workers and header, in two grids with coloured totals and a
 * list of records to look at. Picking a file leads to loadPair, which opens both tables, adds up
 * the totals, fills the two models and then refreshes columns, labels and problems. The models
 * work on the form's own table objects, so the tables are closed, reopened and refilled here while
 * the models stay in place. A cell edit is written by its model, whose recordWritten signal brings
 * totals and problems up to date. Printing and export work from file paths instead of the grids'
 * contents.
 */
#include "bimefile/frmbimefile.h"

#include "base/apperror.h"
#include "bimefile/insurancetablemodel.h"
#include "data/messages.h"
#include "data/tdm.h"
#include "dbase/dbfdataset.h"
#include "formboxes.h"
#include "insurance/insuranceexport.h"
#include "report/insurancefileprint.h"
#include "report/reportpreview.h"
#include "sheets/datasetexport.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The edit triggers only say which actions may start an editor; whether a cell accepts one is
// decided by the model's flags.
QTableView *grid(const QString &name)
{
    auto *view = new QTableView;
    view->setObjectName(name);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    view->setWordWrap(false);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    view->verticalHeader()->setDefaultSectionSize(22);
    return view;
}

const char *const green = "color: #008000;";
const char *const red = "color: #D00000;";

} // namespace

TfrmBimeFile::TfrmBimeFile(QWidget *parent) : TaskForm(parent)
{
    setObjectName(u"frmBimeFile"_s);
    setWindowTitle(u"نمايش فايل بيمه"_s);
    setLayoutDirection(Qt::RightToLeft);
    setFocusPolicy(Qt::StrongFocus);
    resize(1000, 640);

    // The builders create the widgets and models that the layout and the connections below use, so
    // they have to run first.
    QHBoxLayout *top = buildFileRow();
    buildGrids();
    QWidget *totalsBox = buildTotalsBar();
    lblProblems = new QLabel;
    lstProblems = new QListWidget;
    lstProblems->setObjectName(u"lstProblems"_s);
    lstProblems->setFixedHeight(72);

    auto *outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(workerGrid, 1);
    outer->addWidget(headerGrid);
    outer->addWidget(totalsBox);
    outer->addWidget(lblProblems);
    outer->addWidget(lstProblems);

    connect(fileButton, &QToolButton::clicked, this, &TfrmBimeFile::fileButtonClick);
    connect(cxCheckBox1, &QCheckBox::toggled, this, &TfrmBimeFile::allowChangesToggled);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmBimeFile::printClick);
    connect(btnExcel, &QPushButton::clicked, this, &TfrmBimeFile::excelClick);
    connect(m_workerModel, &InsuranceTableModel::recordWritten, this, &TfrmBimeFile::recordWritten);
    connect(m_headerModel, &InsuranceTableModel::recordWritten, this, &TfrmBimeFile::recordWritten);
    connect(lstProblems, &QListWidget::currentRowChanged, this, &TfrmBimeFile::showProblemRecord);
    // No table is open yet, so this only sets the caption above the empty list.
    showProblems();
}

QHBoxLayout *TfrmBimeFile::buildFileRow()
{
    cxButtonEdit1 = new QLineEdit;
    cxButtonEdit1->setReadOnly(true);
    makePathBox(cxButtonEdit1);
    fileButton = new QToolButton;
    fileButton->setText(u"..."_s);
    cxCheckBox1 = new QCheckBox(u"اجازه تغيير"_s);
    btnPrint = new QPushButton(u"چاپ فايل"_s);
    btnExcel = new QPushButton(u"اکسل"_s);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(u"فايل بيمه :"_s));
    top->addWidget(withButton(cxButtonEdit1, fileButton), 1);
    top->addWidget(cxCheckBox1);
    top->addWidget(btnPrint);
    top->addWidget(btnExcel);
    return top;
}

// Each model keeps a reference to a table member of the form, still closed at this point. The
// models therefore start empty and are filled by loadPair.
void TfrmBimeFile::buildGrids()
{
    workerGrid = grid(u"cxGrid1DBTableView1"_s);
    m_workerModel = new InsuranceTableModel(m_worker, worker_columns(), this);
    workerGrid->setModel(m_workerModel);
    workerGrid->setSortingEnabled(true);
    // Turning sorting on also turns the header's sort arrow on, so hiding it has to come second.
    workerGrid->horizontalHeader()->setSortIndicatorShown(false);
    headerGrid = grid(u"cxGrid2DBTableView1"_s);
    m_headerModel = new InsuranceTableModel(m_header, header_columns(), this);
    headerGrid->setModel(m_headerModel);
    // One record: the titles, its row and a scroll bar.
    headerGrid->setFixedHeight(3 * headerGrid->verticalHeader()->defaultSectionSize() + 8);
}

// The totals in four columns, each label with its caption until a pair is loaded.
QWidget *TfrmBimeFile::buildTotalsBar()
{
    auto *totalsBox = new QWidget;
    totalsBox->setObjectName(u"totalsBar"_s);
    auto *totalsLayout = new QGridLayout(totalsBox);
    totalsLayout->setContentsMargins(0, 0, 0, 0);
    const QList<InsuranceTotal> initial = initial_insurance_totals();
    for (qsizetype i = 0; i < initial.size(); ++i) {
        auto *label = new QLabel(initial.at(i).caption);
        label->setObjectName(u"cxLabel"_s + QString::number(i + 1));
        label->setFrameShape(QFrame::StyledPanel);
        label->setMinimumWidth(150);
        label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // showTotals matches labels to totals by position, so this list must keep the order of the
        // totals list.
        totalLabels << label;
        // Four labels to a row: index 5 goes to row 5 / 4 = 1, column 5 % 4 = 1, and is named
        // cxLabel6.
        totalsLayout->addWidget(label, int(i / 4), int(i % 4));
    }
    return totalsBox;
}

// A problem chosen in the list shows its record in the grid.
void TfrmBimeFile::showProblemRecord(int row)
{
    const QListWidgetItem *item = lstProblems->item(row);
    // There is no item when the list loses its current row, for example on being cleared, and the
    // line saying that nothing was found carries no record number.
    if (!item || !item->data(Qt::UserRole).isValid())
        return;
    // The item stores a record number counted from 1, while the model counts from 0. A stored 7
    // means record 6, and rowOf then finds the row where the current sorting has put it, or -1 if
    // the record is not shown.
    const int shown = m_workerModel->rowOf(item->data(Qt::UserRole).toInt() - 1);
    if (shown >= 0) {
        // The current column is kept, so going through the problems does not throw the grid back
        // to its first column.
        const QModelIndex first =
            m_workerModel->index(shown, workerGrid->currentIndex().isValid() ? workerGrid->currentIndex().column() : 0);
        workerGrid->setCurrentIndex(first);
        workerGrid->scrollTo(first);
    }
}

// Runs while the models, which are children of the form, still exist; closeTables needs them.
TfrmBimeFile::~TfrmBimeFile()
{
    closeTables();
}

void TfrmBimeFile::FormShow()
{
    setWindowState(windowState() | Qt::WindowMaximized);
    // The trailing slash marks the text as a folder, so excelClick, which splits at the last
    // slash, finds an empty file name. The same text is where the file dialog starts.
    cxButtonEdit1->setText(QDir::toNativeSeparators(DM().programFolder() + u'/'));
}

void TfrmBimeFile::fileButtonClick()
{
    // The dialog provider is shared, so a title set for an earlier dialog would otherwise show up
    // on this one.
    dialogProvider()->dialogTitle.clear();
    const QString picked = dialogProvider()->openFileName(u"*.dbf|*.dbf"_s, cxButtonEdit1->text());
    // Cancelling leaves both the box and the pair shown as they were.
    if (picked.isEmpty())
        return;
    cxButtonEdit1->setText(QDir::toNativeSeparators(QFileInfo(picked).absoluteFilePath()));
    loadPair();
}

// The models are emptied first, so the grids have no rows left by the time the tables close. The
// pair, the totals and the shown path are not reset here; that is left to loadPair.
void TfrmBimeFile::closeTables()
{
    m_workerModel->clear();
    m_headerModel->clear();
    m_worker.close();
    m_header.close();
}

// The last argument of open asks for read only, hence the negation. Callers run this inside
// showingErrors, so a failure to open becomes a message and a false result.
void TfrmBimeFile::openTables(bool writable)
{
    const QFileInfo w(m_pair.workerPath), h(m_pair.headerPath);
    m_worker.open(w.absolutePath(), w.fileName(), !writable);
    m_header.open(h.absolutePath(), h.fileName(), !writable);
}

// The new pair is looked up before anything is closed, so a path that leads to no pair leaves the
// present one on screen and in use.
void TfrmBimeFile::loadPair()
{
    const InsurancePair pair = find_insurance_pair(QDir::fromNativeSeparators(cxButtonEdit1->text()));
    if (!pair.ok()) {
        ShowPlainMessage(pair.message);
        if (pair.problem == InsurancePair::Problem::NoFolder)
            focusBox(cxButtonEdit1);
        if (!m_shownPath.isEmpty())
            cxButtonEdit1->setText(m_shownPath); // the box keeps naming the pair shown
        return;
    }
    closeTables();
    m_pair = pair;
    // The tables are opened read only even when changes are allowed; write access is asked for
    // only after the pair has loaded.
    const bool loaded = showingErrors([this] {
        openTables(false);
        m_totals = insurance_file_totals(m_worker, m_header);
        m_workerModel->reload();
        m_headerModel->reload();
    });
    // A failure may come after one table is open or one grid is filled. Going back to the empty
    // state keeps the two grids, the totals and the pair from disagreeing.
    if (!loaded) {
        closeTables();
        m_pair = {};
        m_totals = {};
    }
    m_shownPath = loaded ? cxButtonEdit1->text() : QString();
    if (loaded && cxCheckBox1->isChecked())
        allowChangesToggled(true); // a file that cannot be written is shown read only
    // These refreshes run after a failed load as well, to bring back the plain captions and clear
    // the old problem list.
    showColumns();
    showTotals();
    showProblems();
}

void TfrmBimeFile::showColumns()
{
    // While the table is closed hasField is false for every column, so without the isOpen test an
    // empty grid would lose all its titles.
    for (int c = 0; c < m_workerModel->columnCount(); ++c)
        workerGrid->setColumnHidden(c, m_worker.isOpen() && !m_workerModel->hasField(c));
    for (int c = 0; c < m_headerModel->columnCount(); ++c)
        headerGrid->setColumnHidden(c, m_header.isOpen() && !m_headerModel->hasField(c));
    workerGrid->resizeColumnsToContents();
    headerGrid->resizeColumnsToContents();
}

void TfrmBimeFile::showTotals()
{
    // No totals means that no pair is loaded, and the labels then go back to their bare captions.
    const QList<InsuranceTotal> labels = m_totals.labels.isEmpty() ? initial_insurance_totals() : m_totals.labels;
    for (qsizetype i = 0; i < labels.size() && i < totalLabels.size(); ++i) {
        const InsuranceTotal &t = labels.at(i);
        QLabel *label = totalLabels.at(i);
        label->setText(m_totals.labels.isEmpty() ? t.caption : t.text());
        if (t.state == InsuranceTotal::State::Equal)
            label->setStyleSheet(QLatin1StringView(green));
        else if (t.state == InsuranceTotal::State::Differs)
            label->setStyleSheet(QLatin1StringView(red));
        else
            label->setStyleSheet(QString());
        // The header's value is kept in ten-thousandths, so 12345000 is shown as 1234.5000. Labels
        // without a header value get an empty tooltip, which also removes an old one.
        label->setToolTip(t.header ? t.headerField + u" : "_s + QString::number(double(*t.header) / 10000, 'f', 4)
                                   : QString());
    }
}

// The list is rebuilt from the table on every call, after a load and after each written record, so
// a corrected record drops out at once.
void TfrmBimeFile::showProblems()
{
    lstProblems->clear();
    if (!m_worker.isOpen()) {
        lblProblems->setText(u"رکوردهاي نيازمند بررسي"_s);
        return;
    }
    // One line per kind of note; choosing it shows its first record.
    InsuranceNoteGroups notes;
    showingErrors([&] { notes = group_insurance_notes(insurance_file_warnings(m_worker)); });
    lblProblems->setText(u"رکوردهاي نيازمند بررسي : "_s + QString::number(notes.records()));
    for (const InsuranceNoteGroup &g : std::as_const(notes.groups)) {
        auto *item = new QListWidgetItem(g.line(), lstProblems);
        // Holds the record number, counted from 1, of the group's first note; showProblemRecord
        // reads it back. A group must therefore have at least one note.
        item->setData(Qt::UserRole, g.first.first().row);
    }
    if (notes.isEmpty())
        new QListWidgetItem(u"همه رکوردها بررسي شد و مشکلي ديده نشد"_s, lstProblems);
}

// Both models report here, since a change to either table can alter how a total compares with the
// header. If adding up fails, the previous totals stay on the labels.
void TfrmBimeFile::recordWritten()
{
    // The sums follow the file as it now stands.
    showingErrors([this] { m_totals = insurance_file_totals(m_worker, m_header); });
    showTotals();
    showProblems();
}

// Called by the check box and also by loadPair for a freshly loaded pair.
void TfrmBimeFile::allowChangesToggled(bool on)
{
    // With nothing loaded only the models' flags change; loadPair asks for write access later if
    // the box is still checked.
    if (m_pair.workerPath.isEmpty() || !m_worker.isOpen()) {
        m_workerModel->setEditable(on);
        m_headerModel->setEditable(on);
        return;
    }
    // The tables open for writing only while changes are allowed.
    const bool reopened = showingErrors([&] {
        // The models hold the texts they have read, so the grids keep their rows, order and
        // selection while the tables are closed and opened again. No reload is needed.
        m_worker.close();
        m_header.close();
        openTables(on);
    });
    if (!reopened) {
        // Without the blocker, unchecking the box would call this slot again in the middle of its
        // own recovery.
        QSignalBlocker block(cxCheckBox1);
        cxCheckBox1->setChecked(false);
        // Falls back to read only so that the pair stays open for viewing, and the models are then
        // told that editing is off.
        showingErrors([this] { openTables(false); });
        on = false;
    }
    m_workerModel->setEditable(on);
    m_headerModel->setEditable(on);
}

// With no pair loaded the path in the box is tried, so a file can be printed without being shown.
// Printing gets the two paths, not the open tables.
void TfrmBimeFile::printClick()
{
    InsurancePair pair = m_pair;
    if (pair.workerPath.isEmpty()) {
        pair = find_insurance_pair(QDir::fromNativeSeparators(cxButtonEdit1->text()));
        if (!pair.ok()) {
            ShowPlainMessage(pair.message);
            return;
        }
    }
    lastPreview = print_insurance_file(this, pair.workerPath, pair.headerPath);
}

// Opens a read-only table of its own, so the grids' tables and their current records are not
// disturbed.
void TfrmBimeFile::excelClick()
{
    showingErrors([this] {
        const QString path = QDir::fromNativeSeparators(cxButtonEdit1->text());
        const qsizetype slash = path.lastIndexOf(u'/');
        const QString folder = path.left(slash + 1);
        const QString name = path.mid(slash + 1);
        DbfTable table;
        // Characters 7 and 8 of the picked name select the worker table in the same folder:
        // "DSKWOR03.dbf" yields "03" and so DSKWOR03.dbf. The folder part keeps its trailing
        // slash.
        table.open(folder, u"DSKWOR"_s + name.mid(6, 2) + u".dbf"_s, true);
        DbfDataSet data(table);
        // Handed to the export, to be given the path of the written workbook, which is then
        // recorded together with the source table's path.
        const auto placed = [&](const QString &written) {
            showRecordWarning(insuranceexport::recordExport(DM(), table.path(), written));
        };
        ExportDataSet2XLSX(data, insuranceexport::fileName(), insuranceexport::sheetName(), insuranceexport::titles(),
                           insuranceexport::convertList(), QString(), QString(), placed);
    });
}

// True means the key is used up; false lets keyPressEvent pass it on to the base form. The comma
// expressions run the action and then yield true, so F4 and P count only together with Ctrl.
bool TfrmBimeFile::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
    const bool ctrl = modifiers & Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Escape:
        // A cell's edit is dropped by its own editor, before anything reaches
        // the file; here the key is only kept from closing anything.
        return true;
    case Qt::Key_F4:
        return ctrl ? (Close(), true) : false;
    case Qt::Key_P:
        return ctrl ? (printClick(), true) : false;
    case Qt::Key_F2:
    case Qt::Key_F5:
        return true; // nothing
    default:
        return false;
    }
}

void TfrmBimeFile::keyPressEvent(QKeyEvent *event)
{
    if (!handleKey(event->key(), event->modifiers()))
        TaskForm::keyPressEvent(event);
}

// Key names arriving as messages take the same route as real key presses. Names missing from the
// table are ignored, and handleKey's result is not needed because there is no event to pass on.
void TfrmBimeFile::MessageReceiver(const QString &keyName)
{
    static const QList<std::pair<QString, std::pair<int, Qt::KeyboardModifiers>>> keys = {
        {u"escape"_s, {Qt::Key_Escape, Qt::NoModifier}},
        {u"ctrl_f4"_s, {Qt::Key_F4, Qt::ControlModifier}},
        {u"ctrl_p"_s, {Qt::Key_P, Qt::ControlModifier}},
        {u"f2"_s, {Qt::Key_F2, Qt::NoModifier}},
        {u"f5"_s, {Qt::Key_F5, Qt::NoModifier}}};
    for (const auto &[name, key] : keys) {
        if (keyName == name)
            handleKey(key.first, key.second);
    }
}

// The files are released as soon as the form closes, without waiting for the destructor, which
// repeats the call.
void TfrmBimeFile::closeEvent(QCloseEvent *event)
{
    closeTables();
    TaskForm::closeEvent(event);
}
