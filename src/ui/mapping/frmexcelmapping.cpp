/*
 * Lets the user pair workbook columns with workshop fields and save the pairs. Choosing a workshop
 * runs load_settings(), which fills the boxes and the members excel_file, sheet_index and
 * caption_col. The confirm button stores the boxes, loads them back and fills the lists in
 * m_mapping from those members. The pair buttons then change m_mapping, and refresh() makes the
 * three grids show it again and puts their current rows back. Nothing in the grids updates by
 * itself, so each change to m_mapping has to be followed by refresh().
 */
#include "frmexcelmapping.h"

#include "base/apperror.h"
#include "data/messages.h"
#include "data/sitestore.h"
#include "data/tdm.h"
#include "formboxes.h"
#include "helpwindow.h"
#include "mappinglistmodel.h"
#include "workshopbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// AlignLeading follows the layout direction, so in this right-to-left form the captions stand at
// the right edge.
QLabel *caption(const QString &text)
{
    auto *label = new QLabel(text);
    label->setAlignment(Qt::AlignVCenter | Qt::AlignLeading);
    return label;
}

// Gives 0 for an empty box or text that is not a whole number: "12" gives 12, "3a" gives 0.
// missingSettings() relies on this, counting 0 and below as not filled in.
int boxNumber(const QLineEdit *box)
{
    bool ok = false;
    const int n = latinDigits(box->text()).trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

// The builders only create and arrange widgets. They must all run before the outer layout takes
// gridMap and Panel1, and connectHandlers() comes last because it needs every sender to exist.
TfrmExcelMapping::TfrmExcelMapping(QWidget *parent) : TaskForm(parent)
{
    setWindowTitle(u"تطبيق ستونهاي اکسل"_s);
    setLayoutDirection(Qt::RightToLeft);
    resize(900, 680);

    QFormLayout *top = buildSiteRows();
    buildSettingsPanel();
    QHBoxLayout *upper = buildLists();
    QHBoxLayout *pairButtons = buildPairButtons();
    QHBoxLayout *bottom = buildButtons();

    auto *outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(Panel1);
    // The stretch factors 3 and 2 share out the spare height: of 500 spare pixels the upper lists
    // get about 300 and the pairs about 200.
    outer->addLayout(upper, 3);
    outer->addLayout(pairButtons);
    outer->addWidget(gridMap, 2);
    outer->addLayout(bottom);

    connectHandlers();
}

QFormLayout *TfrmExcelMapping::buildSiteRows()
{
    siteBox = new WorkshopBox(WorkshopBox::Choice::One);
    cxButtonEdit1 = siteBox->edit();
    cxCheckBox1 = new QCheckBox(u"فیلدهای بیمه"_s);
    cxCheckBox1->setChecked(true);
    auto *top = new QFormLayout;
    top->addRow(u"کارگاه :"_s, siteBox);
    top->addRow(QString(), cxCheckBox1);
    return top;
}

// The workbook settings row: entering it checks the workshop first.
void TfrmExcelMapping::buildSettingsPanel()
{
    auto *panel = new QFrame;
    panel->setFrameShape(QFrame::StyledPanel);
    Panel1 = panel;
    cxButtonEdit2 = new QLineEdit;
    makePathBox(cxButtonEdit2);
    excelButton = new QToolButton;
    cxSheet = numberBox();
    cxSheet->setToolTip(u"اولين Sheet با عدد 1 دومي با عدد 2 و ..."_s);
    cxCaptionNo = numberBox();
    cxStartNo = numberBox();
    edtExcelPassword = new QLineEdit;
    edtExcelPassword->setEchoMode(QLineEdit::Password);
    edtExcelPassword->setStyleSheet(u"lineedit-password-character: 42"_s); // "*"
    revealButton = new QToolButton;
    revealButton->setCheckable(true);
    // Without focus of its own, the button can be clicked while the caret stays in the password
    // box.
    revealButton->setFocusPolicy(Qt::NoFocus);
    auto *passwordRow = withButton(edtExcelPassword, revealButton);
    revealButton->setText(u"نمايش"_s);
    cxButton6 = new QPushButton(u"تاييد"_s);
    // Whatever is laid out here becomes a descendant of Panel1, which is how focusChanged()
    // recognises a settings box. A box placed outside the panel would not set off the workshop
    // check.
    auto *settings = new QGridLayout(Panel1);
    settings->addWidget(caption(u"فايل اکسل :"_s), 0, 0);
    settings->addWidget(withButton(cxButtonEdit2, excelButton), 0, 1, 1, 5);
    settings->addWidget(caption(u"شماره Sheet در اکسل :"_s), 1, 0);
    settings->addWidget(cxSheet, 1, 1);
    settings->addWidget(caption(u"رديف عناوين :"_s), 1, 2);
    settings->addWidget(cxCaptionNo, 1, 3);
    settings->addWidget(caption(u"رديف شروع :"_s), 1, 4);
    settings->addWidget(cxStartNo, 1, 5);
    settings->addWidget(caption(u"پسورد فایل اکسل :"_s), 2, 0);
    settings->addWidget(passwordRow, 2, 1, 1, 3);
    settings->addWidget(cxButton6, 2, 5);
}

// The workbook's columns and the workshop's fields side by side; the pairs below.
QHBoxLayout *TfrmExcelMapping::buildLists()
{
    // The three models share m_mapping by reference and keep no copy of its lists. They have to
    // exist before makeGrid() is called, since it attaches them to the views.
    m_columnsModel = new MappingListModel(m_mapping, MappingListModel::List::Columns, this);
    m_fieldsModel = new MappingListModel(m_mapping, MappingListModel::List::Fields, this);
    m_mapModel = new MappingListModel(m_mapping, MappingListModel::List::Pairs, this);
    gridExcel = makeGrid(m_columnsModel, u"gridExcel"_s);
    gridFields = makeGrid(m_fieldsModel, u"gridFields"_s);
    gridMap = makeGrid(m_mapModel, u"gridMap"_s);
    auto *upper = new QHBoxLayout; // right to left: the columns on the right
    upper->addWidget(gridExcel);
    upper->addWidget(gridFields);
    return upper;
}

QHBoxLayout *TfrmExcelMapping::buildPairButtons()
{
    cxButton2 = new QPushButton(u"افزودن"_s);
    cxButton3 = new QPushButton(u"خالي شود"_s);
    cxButton4 = new QPushButton(u"حذف"_s);
    btnSuggest = new QPushButton(u"پيشنهاد"_s);
    btnSuggest->setToolTip(u"ستونهايي که عنوانشان با شرح فيلد يکي است جفت مي شوند ؛ تا ذخيره نشود چيزي ثبت نمي شود"_s);
    auto *pairButtons = new QHBoxLayout;
    for (QPushButton *b : {cxButton2, cxButton3, cxButton4, btnSuggest})
        pairButtons->addWidget(b);
    pairButtons->addStretch();
    return pairButtons;
}

QHBoxLayout *TfrmExcelMapping::buildButtons()
{
    cxButton5 = new QPushButton(u"ذخيره"_s);
    cxButton1 = new QPushButton(u"انصراف"_s);
    helpButton = new QPushButton(u"راهنما"_s);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(cxButton5);
    bottom->addStretch();
    bottom->addWidget(helpButton);
    bottom->addWidget(cxButton1);
    return bottom;
}

void TfrmExcelMapping::connectHandlers()
{
    connect(siteBox, &WorkshopBox::chosen, this, &TfrmExcelMapping::load_settings);
    connect(siteBox, &WorkshopBox::chosenInLookup, this, [this] { focusBox(cxButtonEdit2); });
    connect(excelButton, &QToolButton::clicked, this, &TfrmExcelMapping::cxButtonEdit2PropertiesButtonClick);
    connect(revealButton, &QToolButton::toggled, this,
            [this](bool shown) { edtExcelPassword->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password); });
    connect(cxButton6, &QPushButton::clicked, this, &TfrmExcelMapping::cxButton6Click);
    connect(cxButton2, &QPushButton::clicked, this, &TfrmExcelMapping::cxButton2Click);
    connect(cxButton3, &QPushButton::clicked, this, &TfrmExcelMapping::cxButton3Click);
    connect(cxButton4, &QPushButton::clicked, this, &TfrmExcelMapping::cxButton4Click);
    connect(btnSuggest, &QPushButton::clicked, this, &TfrmExcelMapping::suggestClick);
    connect(cxButton5, &QPushButton::clicked, this, &TfrmExcelMapping::cxButton5Click);
    connect(cxButton1, &QPushButton::clicked, this, &TfrmExcelMapping::cxButton1Click);
    connect(helpButton, &QPushButton::clicked, this, [this] { showFormHelp(this); });
    // This signal covers the whole application, so focusChanged() has to sort out the moves that
    // concern this form. The connection is kept so that the destructor can end it.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, &TfrmExcelMapping::focusChanged);
}

TfrmExcelMapping::~TfrmExcelMapping()
{
    // The child boxes go after this part of the form: their focus changes must not reach it.
    disconnect(m_focusWatch);
}

QTableView *TfrmExcelMapping::makeGrid(MappingListModel *model, const QString &name)
{
    auto *grid = new QTableView;
    grid->setObjectName(name);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Grid rows are passed to m_mapping as list positions, for example in cxButton2Click(), so the
    // rows must stay in list order.
    grid->setSortingEnabled(false);
    grid->setWordWrap(false);
    // Tab leaves the grid for the next widget instead of walking through its cells.
    grid->setTabKeyNavigation(false);
    grid->verticalHeader()->setDefaultSectionSize(26);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->horizontalHeader()->setDefaultSectionSize(120);
    grid->setColumnWidth(0, 90);
    return grid;
}

void TfrmExcelMapping::showEvent(QShowEvent *event)
{
    TaskForm::showEvent(event);
    // A form can be shown more than once, after being hidden for instance; the opening steps run
    // the first time only.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TfrmExcelMapping::FormShow()
{
    if (siteBox->open())
        cxButtonEdit2->setFocus();
}

// Copies the workshop's stored settings into the boxes and into the members that cxButton6Click()
// reads. A value that is null in the row leaves its box and member as they were, and an unknown
// workshop code changes nothing.
void TfrmExcelMapping::load_settings()
{
    const std::optional<SiteRow> site = SiteStore(DM()).find(SiteCode::parse(cxButtonEdit1->text()));
    if (!site)
        return;
    if (!site->excel_file.isEmpty()) {
        // A stored workbook that has gone loads nothing: the boxes keep what they show.
        if (!QFileInfo(site->excel_file).isFile())
            return;
        excel_file = site->excel_file;
        cxButtonEdit2->setText(excel_file);
    }
    if (!site->sheet_index.isNull()) {
        sheet_index = site->sheet_index.toInt();
        cxSheet->setText(QString::number(sheet_index));
    }
    if (!site->caption_no.isNull()) {
        caption_col = site->caption_no.toInt();
        cxCaptionNo->setText(QString::number(caption_col));
    }
    // The start row has no member: cxButton6Click() takes it from the box when it fills the lists.
    if (!site->start_no.isNull())
        cxStartNo->setText(QString::number(site->start_no.toLongLong()));
}

void TfrmExcelMapping::cxButtonEdit2PropertiesButtonClick()
{
    DialogProvider *dialogs = dialogProvider();
    dialogs->dialogTitle = u"انتخاب فايل اکسل"_s;
    // The title is set on the provider and not passed with the call, so the guard clears it on
    // every way out; otherwise it would stay there for a later dialog.
    const auto reset = qScopeGuard([dialogs] { dialogs->dialogTitle.clear(); });
    const QString file = dialogs->openFileName(u"Excel Files (*.xls;*.xlsx)|*.xls;*.xlsx"_s, cxButtonEdit2->text());
    // An empty name means that no file was chosen, and the path already in the box stays.
    if (!file.isEmpty())
        cxButtonEdit2->setText(file);
}

// Runs the workshop check when the focus enters Panel1 from elsewhere in the form. Moving from the
// workshop box to cxSheet checks; moving from cxButtonEdit2 to cxSheet does not, because both are
// inside the panel. A null `old` or `now`, as when the focus comes from or goes to another
// program, is ignored.
void TfrmExcelMapping::focusChanged(QWidget *old, QWidget *now)
{
    // Only a move from another box of this form counts: the focus coming back
    // from a message box must not ask again.
    if (m_checking || !old || !now || !Panel1->isAncestorOf(now) || Panel1->isAncestorOf(old) || !isAncestorOf(old))
        return;
    Panel1Enter();
}

void TfrmExcelMapping::Panel1Enter()
{
    // The message and the setFocus() below move the focus themselves. The flag keeps
    // focusChanged() from starting a second check meanwhile, and the guard lowers it on the early
    // return too.
    m_checking = true;
    const auto done = qScopeGuard([this] { m_checking = false; });
    const QString code = latinDigits(cxButtonEdit1->text()).trimmed();
    QString message;
    if (code.isEmpty())
        message = u"ابتدا کارگاه را انتخاب کنيد"_s;
    else if (!SiteStore(DM()).exists(code))
        message = u"کارگاه وجود ندارد ، از ليست انتخاب کنيد"_s;
    if (message.isEmpty())
        return;
    ShowInformation(message);
    cxButtonEdit1->setFocus();
}

// The boxes "تاييد" needs that are empty or name nothing, by their captions,
// and the first of them.
QStringList TfrmExcelMapping::missingSettings(QWidget **first) const
{
    QStringList missing;
    // Adds a caption for each failed test and remembers only the first box, so the order of the
    // calls below sets both the order of the message and where the focus goes. `first` may be null
    // when the caller wants only the captions.
    auto need = [&](bool absent, const QString &caption, QWidget *box) {
        if (!absent)
            return;
        if (missing.isEmpty() && first)
            *first = box;
        missing << caption;
    };
    const QString code = latinDigits(cxButtonEdit1->text()).trimmed();
    need(code.isEmpty() || !SiteStore(DM()).exists(code), u"کارگاه"_s, cxButtonEdit1);
    const QString file = cxButtonEdit2->text().trimmed();
    need(file.isEmpty(), u"فايل اکسل"_s, cxButtonEdit2);
    // Tested only when a path was typed, so the workbook is listed once, either as empty or as not
    // existing.
    need(!file.isEmpty() && !QFileInfo(file).isFile(), u"فايل اکسل (اين فايل وجود ندارد)"_s, cxButtonEdit2);
    // Sheets and rows are counted from 1, so 0, a negative number and text that is no number are
    // all reported as missing.
    need(boxNumber(cxSheet) <= 0, u"شماره Sheet در اکسل"_s, cxSheet);
    need(boxNumber(cxCaptionNo) <= 0, u"رديف عناوين"_s, cxCaptionNo);
    need(boxNumber(cxStartNo) <= 0, u"رديف شروع"_s, cxStartNo);
    return missing;
}

void TfrmExcelMapping::cxButton6Click()
{
    QWidget *firstMissing = nullptr;
    const QStringList missing = missingSettings(&firstMissing);
    // The check is made before anything is saved, but its message comes when the method ends,
    // after the grids have been refreshed. Missing items do not stop the saving or the loading
    // below; they are only reported, and the first one gets the focus.
    const auto sayMissing = qScopeGuard([&] {
        if (missing.isEmpty())
            return;
        ShowInformation(u"اين موارد وارد نشده يا درست نيست :\r\n"_s + missing.join(u"\r\n"_s));
        focusBox(firstMissing);
    });
    try {
        // Saving comes before load_settings(), which reads the row back and sets the members used
        // below. In the other order the lists would be filled from the earlier settings.
        ColumnMapping::save_settings(DM(), {cxButtonEdit1->text(), cxButtonEdit2->text(), cxSheet->text(),
                                            cxCaptionNo->text(), cxStartNo->text()});
        load_settings();
        // The lists come from the workbook last loaded from the workshop, not from the boxes.
        if (!excel_file.isEmpty() && sheet_index != 0 && caption_col != 0) {
            // The password goes from its box straight to the reading of the workbook; it is not
            // among the values given to save_settings().
            m_mapping.fill_excel_cols(
                {excel_file, edtExcelPassword->text(), sheet_index, caption_col, boxNumber(cxStartNo)});
            m_mapping.fill_wor_fields(DM(), SiteCode::parse(cxButtonEdit1->text()), cxCheckBox1->isChecked());
        }
        // Pairs refer to their rows by excel_line and dskwor_line, so those made earlier are
        // dropped before prePair() works on the present lists.
        m_mapping.map.clear();
        m_mapping.prePair();
    } catch (const AppError &e) {
        showError(e.message());
    }
    // Also reached after an error, since m_mapping may have been partly changed before the
    // exception.
    refresh(0, 0, 0);
}

void TfrmExcelMapping::cxButton2Click()
{
    const int column = currentRow(gridExcel), field = currentRow(gridFields);
    // Keeping the same row numbers makes the row after a paired one current once that one has left
    // its list, so the user can go on down the lists. The new pair is shown as the last of the
    // map. When add() refuses, the grids stay untouched.
    if (m_mapping.add(column, field))
        refresh(column, field, int(m_mapping.map.size()) - 1);
}

void TfrmExcelMapping::cxButton4Click()
{
    if (m_mapping.map.isEmpty())
        return;
    const int at = currentRow(gridMap);
    // The pair is copied because its two line numbers are needed after remove() has taken it out
    // of the map. The clamp keeps the position inside the list, which the check above has shown is
    // not empty.
    const MapPair pair = m_mapping.map.at(std::clamp(at, 0, int(m_mapping.map.size()) - 1));
    m_mapping.remove(std::clamp(at, 0, int(m_mapping.map.size()) - 1));
    // The two rows are back in their places: the grids stand on them.
    auto lineOf = [](const auto &rows, int line) {
        for (int i = 0; i < rows.size(); ++i) {
            if (rows.at(i).line_no == line)
                return i;
        }
        return 0;
    };
    // `at` now points to the pair that followed the removed one; if the last was removed,
    // refresh() clamps it to the new last.
    refresh(lineOf(m_mapping.excel_cols, pair.excel_line), lineOf(m_mapping.dskwor_fields, pair.dskwor_line), at);
}

void TfrmExcelMapping::cxButton3Click()
{
    if (m_mapping.map.isEmpty())
        return;
    m_mapping.clearAll();
    refresh(0, 0, 0);
}

void TfrmExcelMapping::suggestClick()
{
    // The old count is also the row just after the old pairs. With 3 pairs before and 5 after, row
    // 3, the fourth pair, becomes current; if nothing was added, refresh() clamps 3 to row 2.
    const int before = int(m_mapping.map.size());
    if (m_mapping.suggest() == 0)
        ShowInformation(u"براي فيلدهاي باقيمانده ستوني با همان عنوان پيدا نشد"_s);
    refresh(0, 0, before);
}

void TfrmExcelMapping::cxButton5Click()
{
    try {
        // The grids are refreshed only when save() returns true: the upper two keep their current
        // rows and the pairs go to the first. An AppError is shown and leaves the grids as they
        // are.
        if (m_mapping.save(DM(), latinDigits(cxButtonEdit1->text()), cxCheckBox1->isChecked()))
            refresh(-1, -1, 0);
    } catch (const AppError &e) {
        showError(e.message());
    }
}

void TfrmExcelMapping::cxButton1Click()
{
    Close();
}

// Gives 0 when no row is current, which is also the answer for an empty grid, so callers cannot
// take the result as proof that the row exists.
int TfrmExcelMapping::currentRow(const QTableView *grid)
{
    const QModelIndex current = grid->currentIndex();
    return current.isValid() ? current.row() : 0;
}

void TfrmExcelMapping::refresh(int column, int field, int pair)
{
    const std::pair<QTableView *, int> grids[] = {{gridExcel, column}, {gridFields, field}, {gridMap, pair}};
    for (const auto &[grid, wanted] : grids) {
        // The current row has to be read before the model is refreshed, because a model reset
        // clears the view's current index.
        const int row = wanted < 0 ? currentRow(grid) : wanted;
        // The cast holds because makeGrid() gives every grid a MappingListModel; a proxy model put
        // in between would break it.
        static_cast<MappingListModel *>(grid->model())->refresh();
        const int rows = grid->model()->rowCount();
        // The wanted row is clamped to the list: row 4 in a list of 3 becomes row 2. An empty list
        // is left without a current row.
        if (rows > 0)
            grid->setCurrentIndex(grid->model()->index(std::clamp(row, 0, rows - 1), 0));
    }
}

void TfrmExcelMapping::showError(const QString &message)
{
    MessageDialog(message, TMsgDlgType::mtError, mbOK, 0);
}
