/*
 * Provides the shared frame of the record editors: a list page, a detail page, a toolbar and keys,
 * with the reading and writing left to readRows, loadRow, postRow and deleteRow. FormShow fills
 * the list, and setEdit_mode switches pages, loads the boxes and takes the snapshot by which
 * modified detects changes. Saving runs from saveClick through post to postRow and back to the
 * list by a refresh. m_state tells whether an edit is open, and it must return to Browse before
 * the form shows the list again. Toolbar clicks, key presses and key-name messages end in the same
 * command methods.
 */
#include "editors/recordeditor.h"

#include "base/apperror.h"
#include "data/messages.h"
#include "data/tdm.h"
#include "formboxes.h"
#include "gridutils.h"
#include "helpwindow.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int rowHeight = 30;

struct CommandLook {
    QString caption, hint;
};

// Gives the caption of a command's button and the key shown in its tooltip; Cancel has no key.
CommandLook lookOf(RecordEditor::Command command)
{
    switch (command) {
    case RecordEditor::New:
        return {u"جديد"_s, u"Insert"_s};
    case RecordEditor::Edit:
        return {u"ويرايش"_s, u"F2"_s};
    case RecordEditor::Delete:
        return {u"حذف"_s, u"Ctrl+Del"_s};
    case RecordEditor::Save:
        return {u"ذخيره"_s, u"Ctrl+S"_s};
    case RecordEditor::Cancel:
        return {u"انصراف"_s, QString()};
    case RecordEditor::Help:
        return {u"راهنما"_s, u"Ctrl+F4"_s};
    case RecordEditor::Exit:
        return {u"خروج"_s, u"Ctrl+F4"_s};
    }
    return {};
}

// The key names of the key-name message and the keys they stand for.
struct NamedKey {
    const char *name;
    int key;
    bool ctrl;
};
// MessageReceiver compares these names exactly, including case, and takes the first match.
constexpr NamedKey namedKeys[] = {
    {"f2", Qt::Key_F2, false},
    {"f5", Qt::Key_F5, false},
    {"insert", Qt::Key_Insert, false},
    {"ctrl_f4", Qt::Key_F4, true},
    {"ctrl_p", Qt::Key_P, true},
    {"ctrl_s", Qt::Key_S, true},
    {"ctrl_delete", Qt::Key_Delete, true},
    {"escape", Qt::Key_Escape, true},
};

} // namespace

// Builds both pages once. Derived constructors then add their columns and boxes, and no rows are
// read until the form is shown.
RecordEditor::RecordEditor(const QString &caption, const QList<Command> &commands, QWidget *parent)
    : TaskForm(parent), m_commands(commands)
{
    setWindowTitle(caption);
    setLayoutDirection(Qt::RightToLeft);
    resize(820, 520);

    m_model = new QStandardItemModel(this);
    m_grid = new QTableView;
    m_grid->setObjectName(u"cxGrid1DBTableView1"_s);
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->setDefaultSectionSize(rowHeight);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->horizontalHeader()->setFixedHeight(rowHeight);
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_grid->horizontalHeader()->setMinimumSectionSize(80);
    m_grid->setWordWrap(false);
    // Typing in the grid moves to the first row whose focused cell starts with
    // what was typed: the view's own keyboard search.
    m_grid->setTabKeyNavigation(false);
    m_footer = new QLabel;
    m_footer->setObjectName(u"footer"_s);
    m_footer->setFrameShape(QFrame::StyledPanel);
    m_footer->setMinimumHeight(rowHeight);
    m_footer->setAlignment(Qt::AlignCenter);

    auto *listPage = new QWidget;
    listPage->setObjectName(u"listPage"_s);
    auto *listLayout = new QVBoxLayout(listPage);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    listLayout->addWidget(m_grid, 1);
    listLayout->addWidget(m_footer);

    auto *detailPage = new QWidget;
    detailPage->setObjectName(u"detailPage"_s);
    auto *detailLayout = new QVBoxLayout(detailPage);
    m_detailForm = new QFormLayout;
    m_detailForm->setRowWrapPolicy(QFormLayout::DontWrapRows);
    detailLayout->addLayout(m_detailForm);
    detailLayout->addStretch();

    // Two pages and no tabs: the mode chooses the page.
    m_pages = new QStackedWidget;
    // The order is fixed: index 0 is the list and 1 the detail page, as onListPage, setEdit_mode
    // and derived forms that reach for pages()->widget(0) assume.
    m_pages->addWidget(listPage);
    m_pages->addWidget(detailPage);

    auto *outer = new QVBoxLayout(this);
    outer->addWidget(buildToolbar(commands));
    outer->addWidget(m_pages, 1);

    // Key preview: the form sees every key of its own controls first.
    qApp->installEventFilter(this);
    // Enter moves on also where no main window does it for the form (alone).
    qApp->installEventFilter(new EnterFocusFilter(this));
}

// Qt drops the event filter of a destroyed object by itself, so the form need not be removed from
// qApp here.
RecordEditor::~RecordEditor() = default;

// Creates buttons only for the form's commands but records an entry for each command of the loop.
// With Edit, Save, Cancel, Help and Exit, entries 0 and 2 are null.
QWidget *RecordEditor::buildToolbar(const QList<Command> &commands)
{
    auto *bar = new QWidget;
    bar->setObjectName(u"toolbar"_s);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(2, 2, 2, 2);
    // button() uses the command's value as an index into m_buttons, so this order must be that of
    // the Command values.
    for (Command c : {New, Edit, Delete, Save, Cancel, Help, Exit}) {
        if (!commands.contains(c)) {
            m_buttons << nullptr;
            continue;
        }
        auto *b = new QToolButton;
        const CommandLook look = lookOf(c);
        b->setText(look.caption);
        b->setToolTip(look.hint);
        // A click leaves the focus in the box being edited; saveClick moves it on by itself.
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumWidth(70);
        layout->addWidget(b);
        m_buttons << b;
    }
    layout->addStretch();
    auto connectTo = [this](Command c, void (RecordEditor::*slot)()) {
        if (QToolButton *b = button(c))
            connect(b, &QToolButton::clicked, this, slot);
    };
    connectTo(New, &RecordEditor::newClick);
    connectTo(Edit, &RecordEditor::editClick);
    connectTo(Delete, &RecordEditor::deleteClick);
    connectTo(Save, &RecordEditor::saveClick);
    connectTo(Cancel, &RecordEditor::cancelClick);
    connectTo(Exit, &RecordEditor::exitClick);
    if (QToolButton *help = button(Help))
        connect(help, &QToolButton::clicked, this, [this] { showFormHelp(this); });
    return bar;
}

// Returns null for a command this form does not have, so callers must test the result.
QToolButton *RecordEditor::button(Command command) const
{
    return m_buttons.value(int(command));
}

void RecordEditor::enableCommand(Command command, bool on)
{
    if (QToolButton *b = button(command))
        b->setEnabled(on);
}

bool RecordEditor::onListPage() const
{
    return m_pages->currentIndex() == 0;
}

// ---- the grid and the detail page

void RecordEditor::setGridColumns(const QList<GridColumn> &columns, int focusColumn)
{
    QStringList titles;
    for (const GridColumn &c : columns)
        titles << c.title;
    m_model->setColumnCount(int(columns.size()));
    m_model->setHorizontalHeaderLabels(titles);
    // This column also holds the row's key: setGridRows and keyOfCurrentRow identify rows by its
    // text.
    m_focusColumn = focusColumn;
}

// Replaces all rows and keeps the user's place by key, not by row number, since rows may have been
// added or removed. A key set by setPostedKey wins over the current row's and is used once.
void RecordEditor::setGridRows(const QList<QStringList> &rows)
{
    // Must be read before the rows are cleared, as the current row is lost with them.
    const QString currentKey = m_postedKey.isEmpty() ? keyOfCurrentRow() : m_postedKey;
    m_postedKey.clear();
    m_model->setRowCount(0);
    // Without a match the first row becomes current, and with no rows none does. If the keys are
    // 1, 2 and 5 and the old key is 5, the third append sets this to 2.
    int current = rows.isEmpty() ? -1 : 0;
    for (const QStringList &row : rows) {
        QList<QStandardItem *> items;
        for (const QString &text : row) {
            auto *item = new QStandardItem(text);
            item->setEditable(false);
            items << item;
        }
        m_model->appendRow(items);
        if (!currentKey.isEmpty() && row.value(m_focusColumn) == currentKey)
            current = m_model->rowCount() - 1;
    }
    m_footer->setText(QString::number(rows.size()));
    m_grid->resizeColumnsToContents();
    if (current >= 0)
        m_grid->setCurrentIndex(m_grid->model()->index(current, m_focusColumn));
}

QString RecordEditor::keyOfCurrentRow() const
{
    const int row = currentRow();
    return row < 0 ? QString() : m_model->item(row, m_focusColumn)->text();
}

// Returns the current row, or -1 if there is none. The grid's row number is used directly on
// m_model, so a model between them must not sort or filter rows.
int RecordEditor::currentRow() const
{
    const QModelIndex current = m_grid->currentIndex();
    return current.isValid() && current.row() < m_model->rowCount() ? current.row() : -1;
}

// Adds one labelled line to the detail page. The order of the calls fixes the tab order and the
// box's position in m_boxes, which the snapshot in m_loaded follows; persian boxes switch the
// keyboard language when they get the focus.
void RecordEditor::addDetailBox(const QString &label, QLineEdit *box, bool marked, bool persian, QWidget *beside)
{
    auto *cell = new QWidget;
    auto *row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(box, 1);
    auto *mark = new QLabel(marked ? u"*"_s : QString());
    mark->setMinimumWidth(10);
    mark->setStyleSheet(u"color: red"_s);
    row->addWidget(mark);
    // Either the widget beside it or an empty stretch takes an equal share, so boxes keep a
    // similar width with or without a hint.
    if (beside)
        row->addWidget(beside, 1);
    else
        row->addStretch(1);
    m_detailForm->addRow(label, cell);
    // Done after addRow, which brings the box into this window: Qt orders only widgets of the same
    // window.
    if (!m_boxes.isEmpty())
        setTabOrder(m_boxes.last(), box);
    m_boxes << box;
    if (persian)
        m_persianBoxes << box;
}

// Compares each box with its text at the start of the edit, so a value changed and typed back
// again is no change. While browsing the answer is always no, whatever the boxes still hold.
bool RecordEditor::modified() const
{
    if (m_state == State::Browse)
        return false;
    for (int i = 0; i < m_boxes.size(); ++i) {
        if (m_boxes[i]->text() != m_loaded.value(i))
            return true;
    }
    return false;
}

// ---- showing, modes

void RecordEditor::FormShow()
{
    guarded([this] { showRows(); });
}

void RecordEditor::showRows()
{
    readRows();
    setEdit_mode(u"g"_s);
    m_grid->setFocus();
    // Falls back to the first row when none is current, so that the list's commands have a row to
    // work on.
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_grid->model()->index(qMax(currentRow(), 0), m_focusColumn));
}

void RecordEditor::resizeEvent(QResizeEvent *event)
{
    TaskForm::resizeEvent(event);
    GridView_with_correct(m_grid, width());
}

// Switches to the list ("g"), a new record ("i") or the current one ("e"). Mode "g" does not touch
// m_state, so leaving an edit needs discard or a successful post first.
void RecordEditor::setEdit_mode(const QString &mode)
{
    const bool browsing = mode == u"g"_s;
    if (mode == u"i"_s) {
        m_state = State::Insert;
        // Row -1 asks the derived form for an empty record.
        loadRow(-1);
    } else if (mode == u"e"_s) {
        m_state = State::Edit;
        loadRow(currentRow());
    }
    // The snapshot must follow loadRow; taken earlier, it would make the loaded values look like
    // the user's changes.
    m_loaded.clear();
    for (QLineEdit *box : std::as_const(m_boxes))
        m_loaded << box->text();
    m_pages->setCurrentIndex(browsing ? 0 : 1);
    for (Command c : {New, Edit, Delete, Exit})
        enableCommand(c, browsing);
    enableCommand(Save, !browsing);
    enableCommand(Cancel, !browsing);
    enableCommand(Help, true);
    if (!browsing) {
        // The first box is often a number that is only shown, so the second is tried when the
        // first is disabled.
        for (QLineEdit *box : m_boxes.mid(0, 2)) {
            if (box->isEnabled()) {
                box->setFocus();
                break;
            }
        }
    }
    m_edit_mode = mode;
}

// ---- commands

template <typename F> void RecordEditor::guarded(F &&command)
{
    // An error no check expected reaches the user as its own message.
    showingErrors(command);
}

// Reads the rows again; setGridRows keeps the current row by its key.
void RecordEditor::refresh()
{
    guarded([this] { readRows(); });
}

void RecordEditor::newClick()
{
    setEdit_mode(u"i"_s);
}

void RecordEditor::editClick()
{
    if (currentRow() >= 0)
        setEdit_mode(u"e"_s);
}

void RecordEditor::deleteClick()
{
    const int row = currentRow();
    if (row >= 0)
        guarded([this, row] { deleteRow(row); });
}

// Only ends the edit: the boxes keep their text, but modified now answers no, so nothing asks
// about saving it.
void RecordEditor::discard()
{
    m_state = State::Browse;
}

// Writes the open record and returns whether that succeeded. It leaves the page as it is;
// saveClick switches back to the list.
bool RecordEditor::post()
{
    bool posted = false;
    // posted stays false when postRow refuses the record or throws, and the edit then remains open
    // with its text.
    guarded([this, &posted] { posted = postRow(m_state == State::Insert); });
    if (!posted)
        return false;
    // The record is stored by now, so the edit ends before the reload; an error while reading
    // cannot make it count as unsaved.
    m_state = State::Browse;
    refresh();
    return true;
}

void RecordEditor::saveClick()
{
    // The box that has the focus is left, as the row takes its value then.
    focusNextChild();
    // An unchanged record is not written, so a new one saved without typing just returns to the
    // list.
    if (modified()) {
        if (!post())
            return; // the mode and the unsaved row stay
    } else {
        discard();
    }
    setEdit_mode(u"g"_s);
}

void RecordEditor::cancelClick()
{
    discard();
    setEdit_mode(u"g"_s);
}

void RecordEditor::exitClick()
{
    Close();
}

// Returns whether the form may close. Yes closes it only if the save succeeds, No drops the
// changes, and any other answer keeps the edit open.
bool RecordEditor::CloseQuery()
{
    if (!modified())
        return true;
    const int answer = MessageDialog(u"سند تغيير کرده و ذخيره نشده است ، ايا ذخيره شود؟"_s, TMsgDlgType::mtConfirmation,
                                     mbYesNoCancel, 0);
    if (answer == mrYes)
        return post();
    if (answer == mrNo) {
        discard();
        return true;
    }
    return false;
}

// ---- keys

bool RecordEditor::handleKey(const QKeyEvent &key)
{
    // The result tells the event filter whether the key was used up; false lets it go on to the
    // focused control.
    const bool ctrl = key.modifiers() & Qt::ControlModifier;
    const bool list = onListPage();
    switch (key.key()) {
    case Qt::Key_F2:
        // The comma expression runs the command and then yields true. On the detail page the key
        // is left to the box.
        return list && !ctrl ? (editClick(), true) : false;
    case Qt::Key_F5:
        return list && !ctrl ? (refresh(), true) : false;
    case Qt::Key_F4:
        return ctrl ? (exitClick(), true) : false;
    case Qt::Key_P:
        return ctrl; // taken, and nothing more
    case Qt::Key_S:
        // Works on both pages; on the list modified is false, so nothing is written.
        return ctrl ? (saveClick(), true) : false;
    case Qt::Key_Delete:
        // Without Ctrl, or on the detail page, Delete stays an ordinary editing key. The button
        // test keeps the key dead in forms built without the command.
        return list && ctrl && button(Delete) ? (deleteClick(), true) : false;
    case Qt::Key_Insert:
        return list && button(New) ? (newClick(), true) : false;
    default:
        return false;
    }
}

// Turns a key name into a key press and hands it straight to handleKey, so page and command checks
// apply as for a real key. Unknown names are ignored.
void RecordEditor::MessageReceiver(const QString &keyName)
{
    for (const NamedKey &k : namedKeys) {
        if (keyName == QLatin1StringView(k.name)) {
            const QKeyEvent press(QEvent::KeyPress, k.key, k.ctrl ? Qt::ControlModifier : Qt::NoModifier);
            handleKey(press);
            return;
        }
    }
}

bool RecordEditor::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    // The filter sits on the application and sees the events of all its objects. isAncestorOf does
    // not count the form itself, hence the separate test, and it is false for widgets in other
    // windows, so keys typed in a dialog are left alone.
    if (!widget || (widget != this && !isAncestorOf(widget)))
        return false;
    // The language is switched without taking the event, so the box still receives its focus.
    if (event->type() == QEvent::FocusIn && m_persianBoxes.contains(widget))
        DM().lang1.setFarsiLang(true);
    // A hidden form must not react to keys; a true result here stops the key before it reaches the
    // control.
    if (event->type() == QEvent::KeyPress && isVisible())
        return handleKey(*static_cast<QKeyEvent *>(event));
    return false;
}
