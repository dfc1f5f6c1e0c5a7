/*
 * Writes payments as records of a copied dBase template and reads such a table back into accounts
 * and amounts. The bank settings must pass check first; layout then measures each value against
 * the template's field widths, and writeFile stores the same values in the copy. Both take them
 * from valueOf, so what was measured is what gets written. layout has to run before writeFile,
 * which does not look for missing fields itself.
 */
#include "bank/melliformat.h"

#include "bank/banktext.h"
#include "bank/paymentlist.h"
#include "bank/rialtext.h"
#include "data/digitfield.h"
#include "data/messages.h"
#include "data/tdm.h"
#include "dbase/dbftable.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

// The fields of a record, by name, with the Persian names the messages use.
enum Field { SarNo, BrNo, Fasl, Account, Amount, CodAmal, LDate, FieldCount };
// Indexed by Field, so the order here must follow the enum; a swapped pair would put values in the
// wrong columns.
const char16_t *const kNames[FieldCount] = {u"SARNO", u"BRNO", u"FASL", u"ACCOUNT", u"AMOUNT", u"CODAMAL", u"LDATE"};

QString described(Field f)
{
    switch (f) {
    case SarNo:
        return u"کد سرپرستي (sarparasti_code)"_s;
    case BrNo:
        return bankfield::branch();
    case Fasl:
        return u"فصل (fasl)"_s;
    case Account:
        return bankfield::acc_no();
    case Amount:
        return bankfield::amount();
    case CodAmal:
        return u"کد عمل (codamal)"_s;
    case LDate:
        return u"تاريخ (ldate)"_s;
    default:
        return {};
    }
}

// Account and amount come from the payment; the other five values come from the bank row and the
// file's date, so they repeat on every record.
QString valueOf(Field f, const BankFileInput &in, const PaymentRecord &r)
{
    switch (f) {
    case SarNo:
        return in.bank.sarparasti_code.trimmed();
    case BrNo:
        return in.bank.branch.trimmed();
    case Fasl:
        return in.bank.fasl.trimmed();
    case Account:
        return r.acc_no().trimmed().toString();
    case Amount:
        return BankText::amount(r.amt());
    case CodAmal:
        return in.bank.codamal.trimmed();
    case LDate:
        return BankText::yymmdd(in.yyyymmdd);
    default:
        return {};
    }
}

} // namespace

QString MelliFormat::bankType() const
{
    return u"melli"_s;
}

// The same four settings that check refuses to leave blank; a field added to one belongs in the
// other.
QStringList MelliFormat::bankFields() const
{
    return {u"branch"_s, u"sarparasti_code"_s, u"fasl"_s, u"codamal"_s};
}

QString MelliFormat::templatePath()
{
    return DM().programPath(u"BMIPYROL.DBF"_s);
}

// Stops at the first blank setting, and spaces alone count as blank. An empty result means all
// four are filled.
BankCheck MelliFormat::check(const BankFileInput &in) const
{
    if (in.bank.branch.trimmed().isEmpty())
        return {u"براي اين نوع فايل در قسمت معرفي بانک ها بايد کد شعبه ثبت شود"_s};
    if (in.bank.sarparasti_code.trimmed().isEmpty())
        return {u"براي اين نوع فايل در قسمت معرفي بانک ها کد سرپرستي بايد وارد شود"_s};
    if (in.bank.fasl.trimmed().isEmpty())
        return {u"براي اين نوع فايل در قسمت معرفي بانک ها فصل بايد وارد شود"_s};
    if (in.bank.codamal.trimmed().isEmpty())
        return {u"براي اين نوع فايل در قسمت معرفي بانک ها کد عمل بايد وارد شود"_s};
    return {};
}

QString MelliFormat::proposedName(const BankFileInput &) const
{
    return u"BMIPYROL.DBF"_s;
}

// Every value against the template's own widths, so that nothing is chosen,
// copied or replaced while one does not fit.
void MelliFormat::layout(const BankFileInput &in, BankText &out) const
{
    DbfTable table;
    const QFileInfo tpl(templatePath());
    table.open(tpl.absolutePath(), tpl.fileName(), true);
    int widths[FieldCount];
    for (int f = 0; f < FieldCount; ++f) {
        const int i = table.fieldIndex(QString::fromUtf16(kNames[f]));
        // A template lacking one of the seven fields is refused here, before its width is looked
        // up with an index of -1.
        if (i < 0)
            throw AppError(u"فيلد "_s + QString::fromUtf16(kNames[f]) + u" در فايل BMIPYROL.DBF برنامه وجود ندارد"_s);
        widths[f] = table.fields().at(i).width;
    }
    table.close();
    for (const PaymentRecord r : in.list) {
        out.setEmployee(&r);
        for (int f = 0; f < FieldCount; ++f)
            out.s(valueOf(Field(f), in, r), widths[f], described(Field(f)));
    }
    // The text was gathered only to have each value measured; writeFile builds the records, so
    // none of it is kept.
    out.result.clear();
}

void MelliFormat::writeFile(const BankFileInput &in, const QString &path, const QString &) const
{
    // The copy comes first, so that records are appended to the file at path and the template
    // keeps its own content.
    DbfTable::copyTemplate(templatePath(), path);
    const QFileInfo info(path);
    DbfTable table;
    table.open(info.absolutePath(), info.fileName());
    int index[FieldCount];
    // Looked up once for all records. No index is tested here, as layout throws when a name is
    // absent.
    for (int f = 0; f < FieldCount; ++f)
        index[f] = table.fieldIndex(QString::fromUtf16(kNames[f]));
    for (const PaymentRecord r : in.list) {
        table.append();
        for (int f = 0; f < FieldCount; ++f)
            table.setField(index[f], valueOf(Field(f), in, r));
        // Each record is appended, filled and posted in turn; finish comes once, after the last.
        table.post();
    }
    table.finish();
}

// Each record's account and amount, through the dBase layer.
BankFileContents MelliFormat::readBack(const QString &path, const BankRow &, const QString &) const
{
    BankFileContents out;
    const QFileInfo info(path);
    DbfTable table;
    table.open(info.absolutePath(), info.fileName(), true);
    // Without either column no record can be read, so the first one missing ends the reading with
    // a problem and no records.
    for (const QString &name : {u"ACCOUNT"_s, u"AMOUNT"_s}) {
        if (!table.hasField(name)) {
            out.problems << u"فيلد "_s + name + u" در فايل نيست"_s;
            return out;
        }
    }
    for (int i = 0; i < table.recordCount(); ++i) {
        table.go(i);
        // Records are numbered from 1 in messages and results, though go counts from 0.
        const QString where = u"رکورد %1"_s.arg(i + 1);
        if (table.isDeleted())
            out.problems << where + u" حذف شده است"_s;
        const QString account = table.fieldText(u"ACCOUNT"_s).trimmed();
        const QString amountText = table.fieldText(u"AMOUNT"_s).trimmed();
        if (!digitfield::isDigits(account))
            out.problems << where + u" (ACCOUNT) حرف غير رقمي دارد : "_s + quotedValue(digitfield::shown(account));
        qint64 amount = 0;
        if (readRials(amountText, amount) != RialText::Whole)
            out.problems << where + u" (AMOUNT) عدد درستي نيست : "_s + quotedValue(amountText);
        // A record with a problem, even a deleted one, is still added, so the contents keep one
        // entry per table record.
        out.add({i + 1, account, amount});
    }
    table.close();
    return out;
}
