/*
 * Builds a grid of workshops by months from the recorded outputs and words its cells for display.
 * load() fills the sites, the months and the cell hash, and cell() then answers by index from that
 * memory, so load() comes first. chart() and the month helpers are static and leave that state
 * alone. Months are zero-padded yyyymm text, so comparing them as strings puts them in time order.
 */
#include "history/monthboard.h"

#include "data/sitestore.h"
#include "data/tdm.h"
#include "history/historystore.h"
#include "history/monthcomparison.h"
#include "persian/stom.h"

#include <QLocale>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// An absent amount shows as a dash, so it stays distinct from a recorded zero.
QString rials(const std::optional<qint64> &v)
{
    return v ? QLocale(QLocale::English).toString(*v) : u"-"_s;
}

QString stateText(const OutputRecord &r)
{
    return r.state == u"missing"_s   ? u" (فايل موجود نيست)"_s
           : r.state == u"changed"_s ? u" (فايل پس از ثبت تغيير کرده)"_s
                                     : QString();
}

} // namespace

QStringList MonthBoard::monthsEnding(const QString &lastYm, int count)
{
    int year = lastYm.left(4).toInt();
    int month = lastYm.mid(4, 2).toInt();
    QStringList out;
    for (int i = 0; i < count; ++i) {
        // Walks backwards and prepends, so the result ascends: 140302 with a count of 3 gives
        // 140212, 140301, 140302.
        out.prepend(QString::number(year).rightJustified(4, u'0') + QString::number(month).rightJustified(2, u'0'));
        if (--month == 0) {
            month = 12;
            --year;
        }
    }
    return out;
}

QString MonthBoard::currentYm()
{
    return TStoM::curdate().left(6);
}

bool MonthBoard::Cell::changed() const
{
    // Any non-empty state counts, while stateText() words only two of them.
    for (const auto *r : {&insurance, &bank, &paylist})
        if (*r && !(*r)->state.isEmpty())
            return true;
    return false;
}

QString MonthBoard::Cell::text() const
{
    QStringList words;
    if (insurance)
        words << u"بيمه"_s;
    if (bank)
        words << u"بانک"_s;
    if (paylist)
        words << u"حقوق"_s;
    return words.join(u" ، "_s) + (changed() ? u" !"_s : QString());
}

QString MonthBoard::Cell::toolTip() const
{
    QStringList lines;
    if (insurance)
        lines << u"ليست بيمه : "_s + QString::number(insurance->employees) + u" نفر ، جمع مشمول "_s +
                     rials(insurance->insurable) + u" ، سهم بيمه شده "_s + rials(insurance->employee_share) +
                     u" ، سهم کارفرما "_s + rials(insurance->employer_share) + u" ، بيکاري "_s +
                     rials(insurance->unemployment) + stateText(*insurance);
    if (bank)
        lines << u"فايل بانک "_s + bank->bank_name + u" : "_s + QString::number(bank->employees) + u" نفر ، جمع "_s +
                     rials(bank->total) + stateText(*bank);
    if (paylist)
        lines << u"ليست حقوق : "_s + QString::number(paylist->employees) + u" نفر ، جمع خالص "_s +
                     rials(paylist->total) + stateText(*paylist);
    return lines.join(u'\n');
}

void MonthBoard::load(TDM &dm, const QStringList &boardMonths)
{
    months = boardMonths;
    sites.clear();
    m_cells.clear();
    for (const SiteRow &row : SiteStore(dm).all())
        sites.append({row.site_code, row.site_name, row.ym});
    // Workshops are listed even without months; first() and last() below need a non-empty list.
    if (months.isEmpty())
        return;
    // Records come oldest first: a later one of the same kind replaces an earlier one.
    for (OutputRecord &r : HistoryStore(dm).boardRecords(months.first())) {
        // The query is given only the first month, so later ones are dropped here.
        if (r.ym > months.last())
            continue;
        // The key is copied from the record before the record is moved into its slot.
        Cell &c = m_cells[{r.site_code, r.ym}];
        if (r.kind == outputkind::insurance)
            c.insurance = std::move(r);
        else if (r.kind == outputkind::bank)
            c.bank = std::move(r);
        else if (r.kind == outputkind::paylist)
            c.paylist = std::move(r);
    }
}

const MonthBoard::Cell *MonthBoard::cell(int site, int month) const
{
    if (site < 0 || site >= sites.size() || month < 0 || month >= months.size())
        return nullptr;
    const auto it = m_cells.constFind({sites.at(site).code, months.at(month)});
    // The pointer leads into m_cells and holds only until the next load(); null also means nothing
    // was recorded for that month.
    return it == m_cells.cend() ? nullptr : &*it;
}

QList<MonthBoard::Point> MonthBoard::chart(TDM &dm, qint64 siteCode)
{
    OutputFilter f;
    f.site_code = siteCode;
    f.kind = outputkind::insurance;
    QList<Point> out;
    for (const OutputRecord &r : HistoryStore(dm).records(f)) {
        Point p{r.ym, r.insurable.value_or(0), r.employees};
        // The binary search keeps the points ascending by month with one per month, whatever order
        // the records arrive in.
        auto at =
            std::lower_bound(out.begin(), out.end(), r.ym, [](const Point &a, const QString &ym) { return a.ym < ym; });
        if (at != out.end() && at->ym == r.ym)
            *at = p; // the month written again: the later list counts
        else
            out.insert(at, p);
    }
    return out;
}
