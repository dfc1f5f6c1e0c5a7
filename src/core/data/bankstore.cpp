/*
 * Reads and writes the bank table and checks the codes the office enters. rowOf() turns a record
 * into a BankRow and valuesOf() turns the editable part back into column values, with null and
 * empty text exchanged on the way. Both ways of saving go through checked(), which folds a copy of
 * the row and throws before any statement runs. The column lists tie the parts together:
 * editedColumns() must agree with the keys of valuesOf(), and codeColumns() with the pointers in
 * bankCode().
 */
#include "data/bankstore.h"

#include "base/apperror.h"
#include "data/digitfield.h"
#include "data/messages.h"
#include "data/rowsnapshot.h"

#include "data/tdm.h"

#include <QHash>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace {

BankRow rowOf(const QSqlQuery &q)
{
    // Null text becomes an empty string here; orNull() reverses that on saving.
    auto text = [&q](const QString &c) {
        const QVariant v = q.value(c);
        return v.isNull() ? QString() : v.toString();
    };
    BankRow r;
    r.bank_id = q.value(u"bank_id"_s).toLongLong();
    r.bank_name = text(u"bank_name"_s);
    r.branch = text(u"branch"_s);
    // Kept as a QVariant so that null stays distinct from the number 0.
    r.bank_file_seri = q.value(u"bank_file_seri"_s);
    r.sarparasti_code = text(u"sarparasti_code"_s);
    r.code_daste = text(u"code_daste"_s);
    r.fasl = text(u"fasl"_s);
    r.codamal = text(u"codamal"_s);
    r.code_sazeman = text(u"code_sazeman"_s);
    r.ac_no = text(u"ac_no"_s);
    r.bank_type = text(u"bank_type"_s);
    return r;
}

QVariant orNull(const QString &s)
{
    // A code the user has emptied is saved as null, not as an empty string.
    return s.isEmpty() ? QVariant() : QVariant(s);
}

} // namespace

// Only a reference is kept, so dm must outlive the store.
BankStore::BankStore(TDM &dm) : m_dm(dm) {}

QList<BankRow> BankStore::all() const
{
    QSqlQuery q(m_dm.UniConnection1());
    TDM::run(q, u"select * from bank order by bank_id"_s);
    QList<BankRow> rows;
    while (q.next())
        rows << rowOf(q);
    return rows;
}

std::optional<BankRow> BankStore::find(qint64 bankId) const
{
    QSqlQuery q(m_dm.UniConnection1());
    TDM::run(q, u"select * from bank where bank_id = :bank_id"_s, {{u"bank_id"_s, bankId}});
    if (!q.next())
        return std::nullopt;
    return rowOf(q);
}

namespace {

// The office's codes of a bank as they are stored, by column, in the editor's order.
const QStringList &editedColumns()
{
    // Includes bank_file_seri, which codeColumns() leaves out: it is saved with the codes but does
    // not pass through checkCodes().
    static const QStringList columns{u"branch"_s, u"bank_file_seri"_s, u"sarparasti_code"_s, u"code_daste"_s,
                                     u"fasl"_s,   u"codamal"_s,        u"code_sazeman"_s,    u"ac_no"_s};
    return columns;
}

QVariantMap valuesOf(const BankRow &r)
{
    return {{u"branch"_s, orNull(r.branch)},
            {u"bank_file_seri"_s, r.bank_file_seri},
            {u"sarparasti_code"_s, orNull(r.sarparasti_code)},
            {u"code_daste"_s, orNull(r.code_daste)},
            {u"fasl"_s, orNull(r.fasl)},
            {u"codamal"_s, orNull(r.codamal)},
            {u"code_sazeman"_s, orNull(r.code_sazeman)},
            {u"ac_no"_s, orNull(r.ac_no)}};
}

// The codes folded to ASCII digits; AppError naming every one that holds anything else.
BankRow checked(const BankRow &given)
{
    BankRow r = given;
    // checkCodes() folds r in place, so the row returned holds the folded codes while given stays
    // as it was.
    if (const QStringList bad = BankStore::checkCodes(r, BankStore::codeColumns()); !bad.isEmpty())
        throw AppError(bad.join(u"\r\n"_s));
    return r;
}

} // namespace

void BankStore::update(const BankRow &given) const
{
    const BankRow r = checked(given);
    QStringList sets;
    // Gives pairs such as "branch = :branch"; each placeholder needs a key of the same name in
    // valuesOf().
    for (const QString &c : editedColumns())
        sets << c + u" = :"_s + c;
    QVariantMap values = valuesOf(r);
    // Added for the where clause alone; bank_id is not among the columns set.
    values.insert(u"bank_id"_s, r.bank_id);
    QSqlQuery q(m_dm.UniConnection1());
    TDM::run(q, u"update bank set "_s + sets.join(u", "_s) + u" where bank_id = :bank_id"_s, values);
}

void BankStore::saveChanges(const BankRow &loaded, const BankRow &edited) const
{
    const BankRow r = checked(edited);
    // The loaded row goes in as it was read, without folding, because it stands for what the
    // database is expected to hold. Only the edited row has been checked and folded.
    RowSnapshot(u"bank"_s, u"bank_id"_s, loaded.bank_id, editedColumns(), valuesOf(loaded))
        .saveChanges(m_dm, valuesOf(r), u"بانک "_s + loaded.bank_name, codeCaption);
}

QString BankStore::codeCaption(const QString &column)
{
    static const QHash<QString, QString> captions{{u"branch"_s, u"کد شعبه"_s},
                                                  {u"bank_file_seri"_s, u"سري فايل"_s},
                                                  {u"sarparasti_code"_s, u"کد سرپرستي"_s},
                                                  {u"code_daste"_s, u"کد دسته"_s},
                                                  {u"fasl"_s, u"فصل"_s},
                                                  {u"codamal"_s, u"کد عمل"_s},
                                                  {u"code_sazeman"_s, u"کد سازمان"_s},
                                                  {u"ac_no"_s, u"حساب شرکت"_s}};
    // A column without a caption is shown by its own name.
    return captions.value(column, column);
}

const QStringList &BankStore::codeColumns()
{
    static const QStringList columns{u"branch"_s,  u"sarparasti_code"_s, u"code_daste"_s, u"fasl"_s,
                                     u"codamal"_s, u"code_sazeman"_s,    u"ac_no"_s};
    return columns;
}

QString *BankStore::bankCode(BankRow &bank, const QString &column)
{
    // The order must follow codeColumns(), whose index picks the pointer: "fasl" is at 3 and gives
    // &bank.fasl. The pointer leads into the caller's row and is valid only as long as that row.
    QString *const codes[] = {&bank.branch,  &bank.sarparasti_code, &bank.code_daste, &bank.fasl,
                              &bank.codamal, &bank.code_sazeman,    &bank.ac_no};
    const qsizetype i = codeColumns().indexOf(column);
    return i < 0 ? nullptr : codes[i];
}

QString BankStore::codeName(const QString &column)
{
    return codeColumns().contains(column) ? codeCaption(column) + u" ("_s + column + u')' : column;
}

QStringList BankStore::checkCodes(BankRow &bank, const QStringList &fields)
{
    // All the fields are gone through before returning, so one call reports every bad code.
    QStringList problems;
    for (const QString &column : fields) {
        // A column that holds no code, such as bank_file_seri, gives nullptr and is passed over.
        QString *code = bankCode(bank, column);
        if (!code)
            continue;
        // The folded text is kept apart until the message has quoted the original. It then
        // replaces the code even when the check failed, so after a failure the row is folded but
        // not valid.
        const QString f = digitfield::folded(*code);
        // An empty code is the format's own check, with its own message.
        if (!f.isEmpty() && !digitfield::isDigits(f))
            problems << codeName(column) + u" در قسمت معرفي بانک ها فقط بايد رقم باشد : "_s +
                            quotedValue(digitfield::shown(*code));
        *code = f;
    }
    return problems;
}
