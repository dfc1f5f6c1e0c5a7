/*
 * Lets the user fill in the codes of an existing bank record and shows which of them its file
 * format needs. Rows flow from BankStore through readRows into the grid; loadRow then fetches the
 * chosen bank afresh into the boxes, and postRow writes the difference between that copy and the
 * boxes. The code fields are matched by position, so codeFields, fieldBoxes and the grid columns
 * after the third must keep one order. neededText serves both pages: it gets its values through a
 * callback, from the stored row under the list or from the typed text on the detail page.
 */
#include "editors/frmbank.h"

#include "bank/banktypenames.h"
#include "base/apperror.h"
#include "data/messages.h"
#include "data/rowsnapshot.h"
#include "data/tdm.h"
#include "formboxes.h"

#include <QAbstractProxyModel>
#include <QFormLayout>
#include <QHash>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int idColumn = 0; // "کد": with the name, the first columns, on the right

// The grid's columns after the code, the name and the type: the bank fields, by their column names.
const QStringList &codeFields()
{
    // Positions in this list matter: fieldBoxes returns its boxes in the same order, and readRows
    // finds the cell of entry i in column 3 + i.
    static const QStringList fields = {u"branch"_s,     u"bank_file_seri"_s, u"ac_no"_s,   u"sarparasti_code"_s,
                                       u"code_daste"_s, u"fasl"_s,           u"codamal"_s, u"code_sazeman"_s};
    return fields;
}

QString fieldText(const BankRow &r, const QString &field)
{
    // The series is a QVariant and not a QString, so it cannot be in the member table below. A
    // null series gives empty text and therefore counts as missing.
    if (field == u"bank_file_seri"_s)
        return r.bank_file_seri.isNull() ? QString() : r.bank_file_seri.toString();
    static const QHash<QString, QString BankRow::*> texts = {{u"branch"_s, &BankRow::branch},
                                                             {u"ac_no"_s, &BankRow::ac_no},
                                                             {u"sarparasti_code"_s, &BankRow::sarparasti_code},
                                                             {u"code_daste"_s, &BankRow::code_daste},
                                                             {u"fasl"_s, &BankRow::fasl},
                                                             {u"codamal"_s, &BankRow::codamal},
                                                             {u"code_sazeman"_s, &BankRow::code_sazeman}};
    const auto member = texts.constFind(field);
    // A name outside the table gives empty text.
    return member == texts.constEnd() ? QString() : r.*(*member);
}

const QColor missingColour(0xFF, 0xE0, 0xE0);

} // namespace

// Builds the sentence that lists the codes the bank's format needs. The caller's valueOf supplies
// the current text of each field, and a field whose text is empty or only blanks gets the "empty"
// mark. With needs branch and fasl, and only fasl filled in, the branch title carries the mark and
// the fasl title stands plain.
QString TfrmBank::neededText(const BankRow &row, const std::function<QString(const QString &)> &valueOf)
{
    const QStringList needs = bank_type_needs(row.bank_type);
    if (needs.isEmpty())
        return u"فايل "_s + bank_type_title(row.bank_type) + u" به کد ديگري از اين بانک نياز ندارد"_s;
    QStringList parts;
    for (const QString &field : needs)
        parts << bank_field_title(field) + (valueOf(field).trimmed().isEmpty() ? u" (خالي)"_s : QString());
    return u"کدهاي لازم براي فايل "_s + bank_type_title(row.bank_type) + u" : "_s + parts.join(u" ، "_s);
}

TfrmBank::TfrmBank(QWidget *parent) : RecordEditor(u"بانک"_s, {Edit, Save, Cancel, Help, Exit}, parent)
{
    // Right to left: the code and the bank's name first, on the right; the
    // format by its bank's Persian name; then the codes the office fills in.
    QList<GridColumn> columns = {
        {u"کد"_s, u"bank_id"_s}, {u"نام بانک"_s, u"bank_name"_s}, {u"نوع فايل"_s, u"bank_type"_s}};
    for (const QString &field : codeFields())
        columns.append({bank_field_title(field), field});
    // The code column is both the one that gets the focus and the key by which the base class
    // finds a row again after a reload, so its texts must be unique.
    setGridColumns(columns, idColumn);
    lblNote = new QLabel(u"اگر بانک شما در ليست وجود ندارد ، براي اضافه کردن بانک مورد نظر با ما تماس بگيريد"_s);
    lblNote->setObjectName(u"lblNote"_s);
    // The cast holds because the RecordEditor constructor gives page 0 a QVBoxLayout. Position 0
    // puts the note above the grid, while the later addWidget puts lblNeeded below the footer.
    static_cast<QVBoxLayout *>(pages()->widget(0)->layout())->insertWidget(0, lblNote);
    lblNeeded = noteLabel(QString());
    lblNeeded->setObjectName(u"lblNeeded"_s);
    static_cast<QVBoxLayout *>(pages()->widget(0)->layout())->addWidget(lblNeeded);
    lblNeededDetail = noteLabel(QString());
    lblNeededDetail->setObjectName(u"lblNeededDetail"_s);
    connect(grid()->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { showNeeded(); });

    edtId = new QLineEdit;
    edtId->setEnabled(false);
    edtName = new QLineEdit;
    edtName->setEnabled(false);
    edtBranch = new QLineEdit;
    edtSeri = numberBox();
    edtSarparasti = new QLineEdit;
    edtDaste = new QLineEdit;
    edtFasl = new QLineEdit;
    edtCodamal = new QLineEdit;
    edtSazeman = new QLineEdit;
    edtAccount = new QLineEdit;
    // The order of these calls is the tab order and differs from that of codeFields: the account
    // comes last here but third there. Code that goes by field position must use fieldBoxes.
    addDetailBox(u"شماره :"_s, edtId, false, false);
    addDetailBox(u"نام بانک :"_s, edtName, false, true);
    addDetailBox(u"کد شعبه :"_s, edtBranch, false, false);
    addDetailBox(u"سري فايل :"_s, edtSeri, false, true);
    addDetailBox(u"کد سرپرستي :"_s, edtSarparasti, false, true);
    addDetailBox(u"کد دسته :"_s, edtDaste, false, true);
    addDetailBox(u"فصل :"_s, edtFasl, false, true);
    addDetailBox(u"کد عمل :"_s, edtCodamal, false, true);
    addDetailBox(u"کد سازمان :"_s, edtSazeman, false, true);
    addDetailBox(u"حساب شرکت :"_s, edtAccount, false, true);
    detailForm()->addRow(QString(), lblNeededDetail);
    // The marks follow the typing: a needed box loses its colour as soon as it holds something
    // other than blanks.
    for (QLineEdit *box : fieldBoxes())
        connect(box, &QLineEdit::textChanged, this, [this] { markNeededBoxes(); });
}

QList<QLineEdit *> TfrmBank::fieldBoxes() const
{
    // In the order of codeFields().
    return {edtBranch, edtSeri, edtAccount, edtSarparasti, edtDaste, edtFasl, edtCodamal, edtSazeman};
}

// Shows the needs of the current row from the list's copy in m_rows. With no current row, or an
// index beyond m_rows, the label is emptied.
void TfrmBank::showNeeded()
{
    const int row = currentRow();
    if (row < 0 || row >= m_rows.size()) {
        lblNeeded->clear();
        return;
    }
    const BankRow &r = m_rows[row];
    lblNeeded->setText(neededText(r, [&r](const QString &field) { return fieldText(r, field); }));
}

void TfrmBank::markNeededBoxes()
{
    const int row = currentRow();
    // Only the bank type is taken from the list row; whether a code is missing is judged by the
    // text in its box. Without a current row a default BankRow stands in.
    const BankRow r = row >= 0 && row < m_rows.size() ? m_rows[row] : BankRow();
    const QStringList needs = bank_type_needs(r.bank_type);
    const QList<QLineEdit *> boxes = fieldBoxes();
    for (int i = 0; i < boxes.size(); ++i) {
        // Box i belongs to field i, so a box out of order in fieldBoxes would be marked for
        // another field's need.
        const bool needed = needs.contains(codeFields()[i]);
        const bool missing = needed && boxes[i]->text().trimmed().isEmpty();
        boxes[i]->setProperty("needed", needed);
        boxes[i]->setStyleSheet(missing ? u"background: %1"_s.arg(missingColour.name()) : QString());
        boxes[i]->setToolTip(needed ? u"فايل اين بانک به اين کد نياز دارد"_s : QString());
    }
    // Each field named by bank_type_needs must also be in codeFields: indexOf gives -1 for an
    // unknown name, which is no valid position in boxes.
    lblNeededDetail->setText(
        neededText(r, [&](const QString &field) { return boxes[int(codeFields().indexOf(field))]->text(); }));
}

void TfrmBank::readRows()
{
    // m_rows is replaced before the grid is filled, because setGridRows moves the current row and
    // showNeeded may then read m_rows by that row number.
    m_rows = BankStore(DM()).all();
    QList<QStringList> texts;
    for (const BankRow &r : std::as_const(m_rows)) {
        QStringList row{QString::number(r.bank_id), r.bank_name, bank_type_title(r.bank_type)};
        for (const QString &field : codeFields())
            row << fieldText(r, field);
        texts << row;
    }
    setGridRows(texts);
    // The codes a bank's format needs and that are still empty, marked in their cells.
    // The grid may show its rows through the width-filling proxy: the items are in the model behind it.
    QAbstractItemModel *shown = grid()->model();
    while (auto *proxy = qobject_cast<QAbstractProxyModel *>(shown))
        shown = proxy->sourceModel();
    auto *model = qobject_cast<QStandardItemModel *>(shown);
    // Grid row i shows m_rows[i], as both come from the same loop order. If the innermost model is
    // no QStandardItemModel, model is null and the cells stay unmarked.
    for (int i = 0; model && i < m_rows.size() && i < model->rowCount(); ++i) {
        const QStringList needs = bank_type_needs(m_rows[i].bank_type);
        for (int c = 0; c < codeFields().size(); ++c) {
            if (needs.contains(codeFields()[c]) && fieldText(m_rows[i], codeFields()[c]).trimmed().isEmpty())
                model->item(i, 3 + c)->setBackground(missingColour);
        }
        // The cell shows the type's title; its tooltip gives the stored type value.
        model->item(i, 2)->setToolTip(m_rows[i].bank_type);
    }
    // Called here too, so that the label is right even when no change of current row is signalled,
    // as when an empty list is read again.
    showNeeded();
}

void TfrmBank::loadRow(int row)
{
    BankRow r = row >= 0 && row < m_rows.size() ? m_rows[row] : BankRow();
    // Edited from the codes as they are stored now, not as the list read them.
    if (row >= 0) {
        // If the bank is no longer found, the copy from the list stays in use.
        if (const std::optional<BankRow> stored = BankStore(DM()).find(r.bank_id))
            r = *stored;
    }
    // Kept as the base for the save: saveChanges compares the edited row with it, and editedRow
    // takes from it what cannot be edited here.
    m_loadedRow = r;
    edtId->setText(row >= 0 ? QString::number(r.bank_id) : QString());
    edtName->setText(r.bank_name);
    edtBranch->setText(r.branch);
    edtSeri->setText(r.bank_file_seri.isNull() ? QString() : r.bank_file_seri.toString());
    edtSarparasti->setText(r.sarparasti_code);
    edtDaste->setText(r.code_daste);
    edtFasl->setText(r.fasl);
    edtCodamal->setText(r.codamal);
    edtSazeman->setText(r.code_sazeman);
    edtAccount->setText(r.ac_no);
    // textChanged is not emitted when a box gets the text it already had. Moving from one bank
    // with empty codes to another would then leave the previous bank's marks, so they are renewed
    // explicitly.
    markNeededBoxes();
}

BankRow TfrmBank::editedRow() const
{
    // Starting from the loaded row keeps its id, name and type, which no box changes.
    BankRow r = m_loadedRow;
    r.branch = edtBranch->text();
    // The series box takes Persian digits too; the column holds a number.
    const QString seri = TDM::kcorrect(edtSeri->text());
    // An emptied box is stored as null and not as the number 0.
    r.bank_file_seri = seri.isEmpty() ? QVariant() : QVariant(seri.toLongLong());
    r.sarparasti_code = edtSarparasti->text();
    r.code_daste = edtDaste->text();
    r.fasl = edtFasl->text();
    r.codamal = edtCodamal->text();
    r.code_sazeman = edtSazeman->text();
    r.ac_no = edtAccount->text();
    return r;
}

// The name box is disabled, so this stops a row that was loaded without a name and not something
// the user typed.
bool TfrmBank::bankBeforePost(const BankRow &row)
{
    if (row.bank_name.isEmpty()) {
        ShowInformation(u"نام بانک را وارد کنيد"_s);
        return false;
    }
    return true;
}

bool TfrmBank::postRow(bool)
{
    // The inserting flag is ignored, as this form is built without the New command.
    const BankRow row = editedRow();
    if (!bankBeforePost(row))
        return false;
    // Only the codes the user changed, and none that another tab changed meanwhile.
    try {
        BankStore(DM()).saveChanges(m_loadedRow, row);
    } catch (const EditConflict &e) {
        MessageDialog(e.message(), TMsgDlgType::mtError, mbOKOnly, 0);
        if (!e.columns().isEmpty())
            fieldBoxes().value(int(codeFields().indexOf(e.columns().first())), edtBranch)->setFocus();
        return false;
    } catch (const AppError &e) {
        MessageDialog(e.message(), TMsgDlgType::mtError, mbOKOnly, 0);
        return false;
    }
    // The reload after a save looks for this text in the code column to make the saved bank
    // current again.
    setPostedKey(QString::number(row.bank_id));
    return true;
}
