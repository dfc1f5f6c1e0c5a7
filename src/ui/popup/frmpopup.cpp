/*
 * Runs the lookup dialog from definition to answer. get_popup fetches the definition, setup runs
 * its statement into m_list, and the user filters, browses and chooses until return_value holds
 * the outcome. The grid shows m_list through m_filter, so a grid row number is not a list row
 * number and has to be mapped. selected_column links header clicks to the search box, while
 * default_column decides which column is returned. The constructor only builds empty widgets, so
 * setup has to run before exec.
 */
#include "popup/frmpopup.h"

#include "base/apperror.h"
#include "data/messages.h"
#include "data/popuplist.h"
#include "data/tdm.h"
#include "gridutils.h"
#include "programfonts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// A floor in pixels that holds until a definition brings its own widths; build_columns then lifts
// it.
constexpr int minimumColumnWidth = 130;

// The grid's filter: one "like" condition on one column, letter case ignored;
// every cell centred.
class LikeFilter : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return QSortFilterProxyModel::data(index, role);
    }
};

} // namespace

// CustomizeWindowHint without a close button hint asks for a title bar with no close box, which
// leaves the buttons and the keyboard to end the dialog.
TfrmPopup::TfrmPopup(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setObjectName(u"frmPopup"_s);
    setWindowTitle(u"جستجو"_s);
    setLayoutDirection(Qt::RightToLeft);
    resize(467, 430);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);

    auto *top = new QWidget(this);
    top->setFixedHeight(35);
    auto *topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(4, 0, 4, 0);
    topRow->addWidget(new QLabel(u"جستجوي"_s, top));
    m_search = new QLineEdit(top);
    m_search->setObjectName(u"edtSearch"_s);
    m_search->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    m_search->setFont(tahoma(9, true));
    topRow->addWidget(m_search, 1);
    m_in = new QLabel(u"در"_s, top);
    m_in->setObjectName(u"lblIn"_s);
    m_in->setMinimumWidth(120);
    topRow->addWidget(m_in);
    layout->addWidget(top);

    m_list = new PopupList(this);
    m_filter = new LikeFilter(this);
    m_filter->setSourceModel(m_list);
    m_filter->setFilterCaseSensitivity(Qt::CaseInsensitive);
    m_grid = new QTableView(this);
    m_grid->setObjectName(u"cxGrid1DBTableView1"_s);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->setVisible(true); // the row indicator
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_grid->horizontalHeader()->setMinimumSectionSize(minimumColumnWidth);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    m_grid->setModel(m_filter);
    // Lets eventFilter see key presses before the table handles them.
    m_grid->installEventFilter(this);
    layout->addWidget(m_grid, 1);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfrmPopup::headerClicked);
    connect(m_grid, &QTableView::doubleClicked, this, &TfrmPopup::choose);

    m_footer = new QLabel(this);
    m_footer->setObjectName(u"footerCount"_s);
    m_footer->setAlignment(Qt::AlignCenter);
    m_footer->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(m_footer);

    auto *bottom = new QWidget(this);
    bottom->setFixedHeight(34);
    auto *buttons = new QHBoxLayout(bottom);
    buttons->setContentsMargins(4, 2, 4, 2);
    auto *exit = new QPushButton(u"خروج"_s, bottom);
    exit->setObjectName(u"btnExit"_s);
    auto *select = new QPushButton(u"انتخاب"_s, bottom);
    select->setObjectName(u"btnSelect"_s);
    auto *create = new QPushButton(u"جديد"_s, bottom);
    create->setObjectName(u"btnNew"_s);
    // Push buttons in a QDialog are auto-default unless told otherwise. Switched off, none of them
    // poses as the target of Enter, which keyPressEvent decides alone.
    for (QPushButton *b : {exit, select, create})
        b->setAutoDefault(false);
    buttons->addWidget(select);
    buttons->addWidget(create);
    buttons->addStretch(1);
    buttons->addWidget(exit);
    layout->addWidget(bottom);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(select, &QPushButton::clicked, this, &TfrmPopup::choose);
    // Closes without touching return_value, so the caller gets nullopt, distinct from the null
    // QVariant that reject() stores.
    connect(create, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(m_search, &QLineEdit::textChanged, this, &TfrmPopup::apply_filter);
    // The proxy may announce a change by any of these signals, and the footer has to follow each
    // of them.
    connect(m_filter, &QAbstractItemModel::rowsInserted, this, &TfrmPopup::update_footer);
    connect(m_filter, &QAbstractItemModel::rowsRemoved, this, &TfrmPopup::update_footer);
    connect(m_filter, &QAbstractItemModel::modelReset, this, &TfrmPopup::update_footer);
    connect(m_filter, &QAbstractItemModel::layoutChanged, this, &TfrmPopup::update_footer);
    update_footer();
}

TfrmPopup::~TfrmPopup() = default;

int TfrmPopup::columnCount() const
{
    return m_list->columnCount();
}

int TfrmPopup::rowCount() const
{
    // Counts the rows that pass the filter, not all rows of the list.
    return m_filter->rowCount();
}

QString TfrmPopup::fieldName(int column) const
{
    return m_list->fieldName(column);
}

void TfrmPopup::setup(const PopupDefinition &d, const QVariant &param1, bool multi_select)
{
    m_popup_sql = d.popup_sql;
    m_param1 = param1;
    m_multi_select = multi_select;
    // The definition counts from 1. A 0 there becomes -1, which choose() takes as no column.
    default_column = d.default_column - 1;
    m_column_widths = d.column_widths;
    // A zero keeps the present size in that direction, at first the constructor's 467 by 430.
    resize(d.window_width != 0 ? d.window_width : width(), d.window_height != 0 ? d.window_height : height());
    // Has to precede load_data, since build_columns may replace this mode when the definition
    // lists widths.
    m_grid->horizontalHeader()->setSectionResizeMode(d.auto_width ? QHeaderView::Stretch : QHeaderView::Interactive);
    load_data();
    setWindowTitle(d.form_caption);
    // Counted without the filler column: it is no column of the list.
    selected_column = popup::search_column(columnCount(), d.default_search_column);
    if (columnCount() > 0)
        m_in->setText(m_list->headerData(columnCount() - 1, Qt::Horizontal).toString());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TfrmPopup::load_data()
{
    // On failure build_columns is skipped, so no widths are applied and no current cell is set.
    if (!PopupStore(DM()).run(m_popup_sql, m_param1, *m_list)) {
        ShowInformation(u"تعداد پارامترهاي ورودي با تعداد پارامترهاي مورد نياز متفاوت است"_s);
        return; // the grid stays empty; the dialog still opens
    }
    build_columns();
}

void TfrmPopup::build_columns()
{
    QHeaderView *header = m_grid->horizontalHeader();
    const int count = columnCount();
    for (int c = 0; c < count; ++c)
        header->resizeSection(c, qMax(minimumColumnWidth, header->sectionSize(c)));
    // Explicit widths apply only when the text fits the column count. The minimum is lifted first,
    // or a width of 60 would be held at 130, and the mode is made Interactive because stretched
    // sections ignore resizeSection.
    const QList<int> widths = popup::column_widths(m_column_widths, count);
    if (!widths.isEmpty()) {
        header->setMinimumSectionSize(0);
        header->setSectionResizeMode(QHeaderView::Interactive);
        for (int c = 0; c < count; ++c)
            header->resizeSection(c, widths[c]);
    }
    // With a current cell from the start, choose() has a row to return before the user moves.
    if (count > 0)
        m_grid->setCurrentIndex(m_grid->model()->index(0, 0));
    GridView_with_correct(m_grid, width());
    update_footer();
}

void TfrmPopup::update_footer()
{
    m_footer->setText(QString::number(m_filter->rowCount()));
}

void TfrmPopup::apply_filter(const QString &typed)
{
    // selected_column is read at each change of the text, so a column picked by headerClicked
    // takes effect with the next change.
    m_filter->setFilterKeyColumn(selected_column);
    // The new expression replaces the old one together with its options, so ignoring letter case
    // must be asked for again. The dot option lets a match run across line breaks inside a cell.
    m_filter->setFilterRegularExpression(
        QRegularExpression(popup::like_pattern(typed),
                           QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption));
    update_footer();
}

void TfrmPopup::headerClicked(int column)
{
    if (column < 0 || column >= columnCount())
        return; // the filler column
    m_in->setText(u"در "_s + m_list->headerData(column, Qt::Horizontal).toString());
    selected_column = column;
    m_search->setFocus();
    // Only switches to Persian; a click on another kind of column leaves the keyboard as it is.
    if (popup::wants_persian(fieldName(column)))
        DM().lang1.setFarsiLang(true);
}

void TfrmPopup::choose()
{
    QAbstractItemModel *model = m_grid->model();
    if (!m_multi_select) {
        // The current index belongs to the filtered model and must be mapped: with the first three
        // list rows hidden, grid row 0 is list row 3. Column 0 serves because only the row number
        // is used.
        const QModelIndex current = m_grid->currentIndex();
        const QModelIndex row =
            current.isValid() ? m_filter->mapToSource(m_filter->index(current.row(), 0)) : QModelIndex();
        if (row.isValid() && default_column >= 0 && default_column < columnCount())
            return_value = m_list->value(row.row(), default_column);
        else
            return_value = QVariant(); // nothing to choose from
    } else {
        // With 5 columns and default_column 1 this is column 3. A default_column of -1 gives 5,
        // which fails the range check and leaves the answer an empty text.
        const int column = popup::multi_select_column(columnCount(), default_column);
        QStringList texts;
        if (column >= 0 && column < columnCount()) {
            // Rows in the order the selection holds them, each once (the filler
            // column is never selected, so whole-row queries find nothing).
            QList<int> rows;
            // Ranges over different columns can cover the same row, hence the check before adding.
            for (const QItemSelectionRange &range : m_grid->selectionModel()->selection()) {
                for (int r = range.top(); r <= range.bottom(); ++r) {
                    if (!rows.contains(r))
                        rows << r;
                }
            }
            // These are rows of the grid's own model, so the texts are read through it without
            // mapping.
            for (int r : rows)
                texts << model->index(r, column).data().toString();
        }
        return_value = popup::join_values(texts);
    }
    done(QDialog::Accepted);
}

void TfrmPopup::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Applied on showing, when setup has already stored the choice of mode.
    m_grid->setSelectionMode(m_multi_select ? QAbstractItemView::ExtendedSelection
                                            : QAbstractItemView::SingleSelection);
    // Acts as a click on the starting column, setting the label and perhaps the keyboard. It
    // returns early for a column out of range, as with an empty list, so the focus is set again
    // below.
    headerClicked(selected_column);
    m_search->setFocus();
}

// Being virtual, this also receives the exit button's connection to QDialog::reject. It overwrites
// whatever return_value held.
void TfrmPopup::reject()
{
    return_value = QVariant(); // exit and Esc answer Null
    QDialog::reject();
}

void TfrmPopup::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        reject();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A focused button gets the click, so Enter on exit does not choose a row.
        if (auto *button = qobject_cast<QPushButton *>(focusWidget()))
            button->click();
        else
            choose(); // Enter outside the grid
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// Enter in the grid moves to the next cell.
bool TfrmPopup::eventFilter(QObject *watched, QEvent *event)
{
    // With 3 columns and 10 rows, Enter goes from row 2, column 2 to row 3, column 0, and from the
    // last cell back to column 0 of the last row. The filler column is skipped, as columnCount()
    // leaves it out. The key is consumed even without a current cell, so it never reaches
    // keyPressEvent and closes the dialog.
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const QModelIndex current = m_grid->currentIndex();
            const int columns = columnCount();
            if (current.isValid() && columns > 0) {
                int row = current.row();
                int column = current.column() + 1;
                if (column >= columns) {
                    column = 0;
                    row = qMin(row + 1, m_grid->model()->rowCount() - 1);
                }
                m_grid->setCurrentIndex(m_grid->model()->index(row, column));
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

std::optional<QVariant> get_popup(const QString &field_name, const QString &form_name, const QVariant &param1,
                                  bool multi_select)
{
    const std::optional<PopupDefinition> definition = PopupStore(DM()).definition(field_name, form_name);
    if (!definition) {
        ShowPlainMessage(u"براي فيلد مورد نظر منوي انتخابي تعريف نشده است"_s);
        return std::nullopt;
    }
    TfrmPopup dialog(QApplication::activeWindow());
    dialog.setup(*definition, param1, multi_select);
    // The code from exec() is not used: a choice and "جديد" both end as Accepted, and only
    // return_value tells them apart.
    dialog.exec();
    return dialog.return_value;
}
