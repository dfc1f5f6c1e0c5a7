#include "editors/frmsite.h"

#include "base/apperror.h"
#include "data/messages.h"
#include "data/rowsnapshot.h"
#include "data/tdm.h"

#include <QHash>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace {
// What the header record of the insurance list holds of a workshop.
constexpr int codeWidth = 10, nameWidth = 30, farmWidth = 30, addrWidth = 40;
} // namespace

TfrmSite::TfrmSite(QWidget *parent) : RecordEditor(u"کارگاه"_s, {New, Edit, Delete, Save, Cancel, Help, Exit}, parent)
{
    setGridColumns({{u"شماره"_s, u"site_code"_s},
                    {u"کد کارگاه"_s, u"bime_no"_s},
                    {u"نام کارگاه"_s, u"site_name"_s},
                    {u"کارفرما"_s, u"farm"_s},
                    {u"آدرس"_s, u"addr"_s},
                    {u"شماره شعبه بيمه"_s, u"bime_shobe"_s},
                    {u"نام شعبه"_s, u"shobe_name"_s}},
                   0);
    edtCode = new QLineEdit;
    edtCode->setEnabled(false);
    edtBimeNo = new QLineEdit;
    edtName = new QLineEdit;
    edtFarm = new QLineEdit;
    edtAddr = new QLineEdit;
    edtShobe = new QLineEdit;
    edtShobeName = new QLineEdit;
    hintBimeNo = hintFor(edtBimeNo, codeWidth, true);
    hintName = hintFor(edtName, nameWidth, false);
    hintFarm = hintFor(edtFarm, farmWidth, false);
    hintAddr = hintFor(edtAddr, addrWidth, false);
    addDetailBox(u"شماره :"_s, edtCode, false, false);
    addDetailBox(u"کد کارگاه :"_s, edtBimeNo, true, true, hintBimeNo);
    addDetailBox(u"نام کارگاه :"_s, edtName, true, false, hintName);
    addDetailBox(u"کارفرما :"_s, edtFarm, true, false, hintFarm);
    addDetailBox(u"آدرس کارگاه :"_s, edtAddr, true, true, hintAddr);
    addDetailBox(u"شماره شعبه :"_s, edtShobe, false, true);
    addDetailBox(u"نام شعبه :"_s, edtShobeName, false, true);
}

QString TfrmSite::fitHint(const QString &text, int width, bool digits)
{
    // Counted as the list writes it: typed letters and digits in their stored form.
    if (TDM::kcorrect(text).size() <= width)
        return {};
    return (digits ? u"بيش از %1 رقم ، در ليست بيمه جا نمي شود"_s : u"بيش از %1 حرف ، در ليست بيمه جا نمي شود"_s)
        .arg(width);
}

QLabel *TfrmSite::hintFor(QLineEdit *box, int width, bool digits)
{
    auto *hint = new QLabel;
    hint->setStyleSheet(u"color: #b00000"_s);
    connect(box, &QLineEdit::textChanged, hint,
            [hint, width, digits](const QString &text) { hint->setText(fitHint(text, width, digits)); });
    return hint;
}

void TfrmSite::readRows()
{
    m_rows = SiteStore(DM()).all();
    QList<QStringList> texts;
    for (const SiteRow &r : std::as_const(m_rows))
        texts << QStringList{
            QString::number(r.site_code), r.bime_no, r.site_name, r.farm, r.addr, r.bime_shobe, r.shobe_name};
    setGridRows(texts);
}

void TfrmSite::loadRow(int row)
{
    SiteRow r = row >= 0 && row < m_rows.size() ? m_rows[row] : SiteRow();
    // Edited from the row as it is stored now, not as the list read it; a row
    // deleted meanwhile is named when it is saved.
    if (row >= 0) {
        if (const std::optional<SiteRow> stored = SiteStore(DM()).find(r.site_code))
            r = *stored;
    }
    m_loadedRow = r;
    edtCode->setText(row >= 0 ? QString::number(r.site_code) : QString());
    edtBimeNo->setText(r.bime_no);
    edtName->setText(r.site_name);
    edtFarm->setText(r.farm);
    edtAddr->setText(r.addr);
    edtShobe->setText(r.bime_shobe);
    edtShobeName->setText(r.shobe_name);
}

SiteRow TfrmSite::editedRow(bool inserting) const
{
    // An edit keeps every column the editor does not show.
    SiteRow r = inserting ? SiteRow() : m_loadedRow;
    r.bime_no = edtBimeNo->text();
    r.site_name = edtName->text();
    r.farm = edtFarm->text();
    r.addr = edtAddr->text();
    r.bime_shobe = edtShobe->text();
    r.shobe_name = edtShobeName->text();
    return r;
}

bool TfrmSite::siteBeforePost(SiteRow &row)
{
    if (row.site_name.trimmed().isEmpty()) { // a name of blanks is no name
        ShowInformation(u"نام سايت را وارد کنيد"_s);
        edtName->setFocus();
        return false;
    }
    if (const std::optional<SiteTextProblem> problem = site_text_problem(row)) {
        ShowInformation(problem->message);
        boxOf(problem->column)->setFocus();
        return false;
    }
    return true;
}

QLineEdit *TfrmSite::boxOf(const QString &column) const
{
    const QHash<QString, QLineEdit *> boxes = {{u"bime_no"_s, edtBimeNo},   {u"site_name"_s, edtName},
                                               {u"farm"_s, edtFarm},        {u"addr"_s, edtAddr},
                                               {u"bime_shobe"_s, edtShobe}, {u"shobe_name"_s, edtShobeName}};
    return boxes.value(column, edtName);
}

bool TfrmSite::postRow(bool inserting)
{
    SiteRow row = editedRow(inserting);
    if (!siteBeforePost(row))
        return false;
    try {
        if (inserting)
            SiteStore(DM()).save(row, true);
        else
            SiteStore(DM()).saveChanges(m_loadedRow, row);
    } catch (const EditConflict &e) {
        // The page stays as typed; the first box changed elsewhere gets the focus.
        ShowInformation(e.message());
        if (!e.columns().isEmpty())
            boxOf(e.columns().first())->setFocus();
        return false;
    } catch (const AppError &e) {
        ShowInformation(e.message());
        return false;
    }
    setPostedKey(QString::number(row.site_code));
    return true;
}

void TfrmSite::deleteRow(int row)
{
    SiteStore store(DM());
    if (store.count() == 1) {
        ShowInformation(u"حداقل يک سايت بايد باقي بماند ، در صورت نياز اطلاعات آن را تغيير دهيد"_s);
        return;
    }
    const SiteRow &r = m_rows[row];
    const QString question =
        u"سايت "_s + r.site_name + u" با کد "_s + QString::number(r.site_code) + u" حذف خواهد شد ، آيا مطمئن هستيد؟ "_s;
    // Only Yes deletes: Esc or closing the question keeps the workshop.
    if (MessageDialog(question, TMsgDlgType::mtConfirmation, mbYesNo, 0) != mrYes)
        return;
    // Its mapping rows go with it, or the next workshop given its number
    // would take them over.
    store.remove(r.site_code);
    readRows();
}
