#include "bank/paymentlist.h"

#include "base/apperror.h"

#include <QStringList>
#include <QtNumeric>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {
// 64 KB of characters a block: a block is never moved or grown once made, so
// a row's texts stay where they are while the list grows.
constexpr size_t kBlockChars = size_t(1) << 15;
} // namespace

struct PaymentList::Store {
    std::vector<Record> records;
    std::vector<std::vector<char16_t>> blocks; // each filled only up to the room it was made with
};

QString rowProblemsMessage(const QString &title, const QStringList &problems)
{
    constexpr int shown = 50;
    QStringList lines{title};
    lines += problems.mid(0, shown);
    if (problems.size() > shown)
        lines << u"و %1 مورد ديگر"_s.arg(problems.size() - shown);
    return lines.join(u"\r\n"_s);
}

QString PaymentRow::where() const
{
    return u"کارگاه %1 ، رديف %2"_s.arg(site_code).arg(sheet_row);
}

QStringView PaymentRecord::text(PaymentList::Text field) const
{
    const uint32_t begin = field == 0 ? 0 : m_record->ends[field - 1];
    return QStringView(m_chars + begin, qsizetype(m_record->ends[field] - begin));
}

QString PaymentRecord::where() const
{
    return u"کارگاه %1 ، رديف %2"_s.arg(site_code()).arg(sheet_row());
}

PaymentRow PaymentRecord::row() const
{
    return {emp_no().toString(),
            f_name().toString(),
            l_name().toString(),
            father().toString(),
            id_no().toString(),
            melli_code().toString(),
            amt(),
            acc_no().toString(),
            kart_no().toString(),
            site_code(),
            sheet_row()};
}

PaymentList::Store &PaymentList::store()
{
    if (!m_store)
        m_store = std::make_shared<Store>();
    else if (m_store.use_count() > 1)
        m_store = std::make_shared<Store>(*m_store);
    return *m_store;
}

void PaymentList::appendRecord(Record record, const QStringView (&texts)[TextCount])
{
    size_t chars = 0;
    for (const QStringView t : texts)
        chars += size_t(t.size());
    if (chars > std::numeric_limits<uint32_t>::max())
        throw std::length_error("payment row too long");
    Store &s = store();
    if (s.blocks.empty() || s.blocks.back().capacity() - s.blocks.back().size() < chars) {
        if (s.blocks.size() >= std::numeric_limits<uint32_t>::max())
            throw std::length_error("payment list too long");
        s.blocks.emplace_back().reserve(std::max(kBlockChars, chars));
    }
    std::vector<char16_t> &block = s.blocks.back();
    record.block = uint32_t(s.blocks.size() - 1);
    record.start = uint32_t(block.size());
    uint32_t end = 0;
    for (int f = 0; f < TextCount; ++f) {
        block.insert(block.end(), texts[f].utf16(), texts[f].utf16() + texts[f].size());
        end += uint32_t(texts[f].size());
        record.ends[f] = end;
    }
    s.records.push_back(record);
}

void PaymentList::append(const PaymentRow &row)
{
    qint64 sum = 0;
    if (qAddOverflow(amt_sum, row.amt, &sum))
        throw AppError(row.where() + u" : جمع مبالغ از بزرگترين عددي که فايل بانک مي گيرد بيشتر مي شود"_s);
    Record r;
    r.amt = row.amt;
    r.site_code = row.site_code;
    r.sheet_row = row.sheet_row;
    const QStringView texts[TextCount] = {row.emp_no, row.f_name,     row.l_name, row.father,
                                          row.id_no,  row.melli_code, row.acc_no, row.kart_no};
    appendRecord(r, texts);
    amt_sum = sum;
    ++cnt;
}

void PaymentList::reserve(qsizetype more)
{
    if (more <= 0)
        return;
    Store &s = store();
    s.records.reserve(s.records.size() + size_t(more));
}

void PaymentList::clear()
{
    m_store.reset();
    leftOut.clear();
    detectedEnds.clear();
    amt_sum = 0;
    cnt = 0;
}

qsizetype PaymentList::size() const
{
    return m_store ? qsizetype(m_store->records.size()) : 0;
}

PaymentRecord PaymentList::at(qsizetype i) const
{
    const Record &r = m_store->records[size_t(i)];
    return PaymentRecord(&r, m_store->blocks[r.block].data() + r.start);
}

// The row's texts are written again at the end, with the new one in its
// place: the old characters stay unused (a change is rare: an account typed
// with Persian digits or blanks around it).
void PaymentList::setText(qsizetype i, Text field, QStringView value)
{
    Store &s = store();
    const PaymentRecord old = at(i);
    QStringView texts[TextCount];
    for (int f = 0; f < TextCount; ++f)
        texts[f] = f == field ? value : old.text(Text(f));
    // The texts stay where they are while the new copy is written: a block
    // is never moved, and a new one is made when the last is full.
    appendRecord(s.records[size_t(i)], texts);
    s.records[size_t(i)] = s.records.back();
    s.records.pop_back();
}

PaymentList::const_iterator PaymentList::begin() const
{
    return const_iterator(this, 0);
}

PaymentList::const_iterator PaymentList::end() const
{
    return const_iterator(this, size());
}

QString PaymentList::leftOutNote() const
{
    if (leftOut.isEmpty())
        return {};
    // A sheet of thousands of unpaid rows would make a message no one reads.
    constexpr qsizetype shown = 50;
    QStringList rows;
    for (qsizetype i = 0; i < leftOut.size() && i < shown; ++i)
        rows << u"کارگاه %1 رديف %2"_s.arg(leftOut.at(i).site_code).arg(leftOut.at(i).sheet_row);
    if (leftOut.size() > shown)
        rows << u"و %1 مورد ديگر"_s.arg(leftOut.size() - shown);
    return u"%1 کارمند با خالص پرداختي صفر يا منفي در فايل نيامده اند : "_s.arg(leftOut.size()) + rows.join(u" ، "_s);
}
