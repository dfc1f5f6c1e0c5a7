#include "data/tipstore.h"

#include "data/tdm.h"

#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

TipStore::TipStore(TDM &dm) : m_dm(dm) {}

std::optional<Tip> TipStore::randomOtherThan(int shownId) const
{
    QSqlQuery q(m_dm.UniConnection1());
    TDM::run(q, u"select id,tip from tip\nwhere id <> :id\norder by random()\nlimit 1"_s, {{u"id"_s, shownId}});
    if (!q.next())
        return std::nullopt;
    return Tip{q.value(0).toInt(), q.value(1).toString()};
}
