#include "data/bankstore.h"

#include "data/tdm.h"

#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace {

BankRow rowOf(const QSqlQuery &q)
{
    auto text = [&q](const QString &c) {
        const QVariant v = q.value(c);
        return v.isNull() ? QString() : v.toString();
    };
    BankRow r;
    r.bank_id = q.value(u"bank_id"_s).toLongLong();
    r.bank_name = text(u"bank_name"_s);
    r.branch = text(u"branch"_s);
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
    return s.isEmpty() ? QVariant() : QVariant(s);
}

} // namespace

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

void BankStore::update(const BankRow &r) const
{
    QSqlQuery q(m_dm.UniConnection1());
    TDM::run(q,
             u"update bank set branch = :branch, bank_file_seri = :bank_file_seri, sarparasti_code = :sarparasti_code, "
             u"code_daste = :code_daste, fasl = :fasl, codamal = :codamal, code_sazeman = :code_sazeman, "
             u"ac_no = :ac_no where bank_id = :bank_id"_s,
             {{u"branch"_s, orNull(r.branch)},
              {u"bank_file_seri"_s, r.bank_file_seri},
              {u"sarparasti_code"_s, orNull(r.sarparasti_code)},
              {u"code_daste"_s, orNull(r.code_daste)},
              {u"fasl"_s, orNull(r.fasl)},
              {u"codamal"_s, orNull(r.codamal)},
              {u"code_sazeman"_s, orNull(r.code_sazeman)},
              {u"ac_no"_s, orNull(r.ac_no)},
              {u"bank_id"_s, r.bank_id}});
}
