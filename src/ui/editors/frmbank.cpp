#include "editors/frmbank.h"

#include "data/apperror.h"
#include "data/messages.h"
#include "data/tdm.h"
#include "formboxes.h"

#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int idColumn = 10; // "کد", the last column of the list
}

TfrmBank::TfrmBank(QWidget *parent) : RecordEditor(u"بانک"_s, {Edit, Save, Cancel, Help, Exit}, parent)
{
    setGridColumns({{u"کد دسته"_s, u"code_daste"_s},
                    {u"کد سازمان"_s, u"code_sazeman"_s},
                    {u"کد عمل"_s, u"codamal"_s},
                    {u"فصل"_s, u"fasl"_s},
                    {u"نوع فايل"_s, u"bank_type"_s},
                    {u"کد سرپرستي"_s, u"sarparasti_code"_s},
                    {u"سري فايل"_s, u"bank_file_seri"_s},
                    {u"حساب شرکت"_s, u"ac_no"_s},
                    {u"کد شعبه"_s, u"branch"_s},
                    {u"نام بانک"_s, u"bank_name"_s},
                    {u"کد"_s, u"bank_id"_s}},
                   idColumn);
    lblNote = new QLabel(u"اگر بانک شما در ليست وجود ندارد ، براي اضافه کردن بانک مورد نظر با ما تماس بگيريد"_s);
    lblNote->setObjectName(u"lblNote"_s);
    static_cast<QVBoxLayout *>(pages()->widget(0)->layout())->insertWidget(0, lblNote);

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
}

void TfrmBank::readRows()
{
    m_rows = BankStore(DM()).all();
    QList<QStringList> texts;
    for (const BankRow &r : std::as_const(m_rows))
        texts << QStringList{r.code_daste,
                             r.code_sazeman,
                             r.codamal,
                             r.fasl,
                             r.bank_type,
                             r.sarparasti_code,
                             r.bank_file_seri.toString(),
                             r.ac_no,
                             r.branch,
                             r.bank_name,
                             QString::number(r.bank_id)};
    setGridRows(texts);
}

void TfrmBank::loadRow(int row)
{
    const BankRow r = row >= 0 && row < m_rows.size() ? m_rows[row] : BankRow();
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
}

BankRow TfrmBank::editedRow() const
{
    BankRow r = currentRow() >= 0 ? m_rows[currentRow()] : BankRow();
    r.branch = edtBranch->text();
    // The series box takes Persian digits too; the column holds a number.
    const QString seri = TDM::kcorrect(edtSeri->text());
    r.bank_file_seri = seri.isEmpty() ? QVariant() : QVariant(seri.toLongLong());
    r.sarparasti_code = edtSarparasti->text();
    r.code_daste = edtDaste->text();
    r.fasl = edtFasl->text();
    r.codamal = edtCodamal->text();
    r.code_sazeman = edtSazeman->text();
    r.ac_no = edtAccount->text();
    return r;
}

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
    const BankRow row = editedRow();
    if (!bankBeforePost(row))
        return false;
    // Written directly, in no transaction of its own.
    try {
        BankStore(DM()).update(row);
    } catch (const AppError &e) {
        MessageDialog(e.message(), TMsgDlgType::mtError, mbOKOnly, 0);
        return false;
    }
    setPostedKey(QString::number(row.bank_id));
    return true;
}
