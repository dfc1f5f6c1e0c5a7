/*
 * Reads a bank text file back by its layout and compares it with the payment list. readTextFile
 * splits the bytes into lines, readLine cuts each into fields, and a LineReader checks them and
 * adds the payments to a shared BankFileContents. Faults are gathered there as texts instead of
 * being thrown, so one pass can report many. compareWithList then adds the differences from the
 * list to those texts.
 */
#include "bank/bankfilereader.h"

#include "bank/paymentlist.h"
#include "data/digitfield.h"
#include "data/messages.h"
#include "persian/codepage1256.h"

#include <QtNumeric>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

QString fieldName(const ReadField &f)
{
    switch (f.kind) {
    case ReadField::AccountZ:
    case ReadField::AccountS:
    case ReadField::Account:
        return u"شماره حساب"_s;
    case ReadField::CardS:
        return u"شماره کارت"_s;
    case ReadField::Amount:
        return u"مبلغ"_s;
    case ReadField::Count:
        return u"تعداد"_s;
    case ReadField::Total:
        return u"جمع مبالغ"_s;
    case ReadField::Records:
        return u"تعداد رکوردها"_s;
    case ReadField::Seq:
        return u"شماره رديف"_s;
    case ReadField::Digits:
    case ReadField::Literal:
        return f.text;
    }
    return {};
}

// An empty field is not a number here, so it is reported as non-numeric.
bool digits(QByteArrayView s)
{
    if (s.isEmpty())
        return false;
    for (const char c : s) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// Digits then blanks, as a field padded on the right; `empty` allows all blanks.
bool digitsThenSpaces(QByteArrayView s, bool empty)
{
    qsizetype end = s.size();
    while (end > 0 && s.at(end - 1) == ' ')
        --end;
    return end == 0 ? empty : digits(s.first(end));
}

// Expects text that digits() has passed, since it subtracts '0' without looking. A value above
// 9223372036854775807 gives nullopt instead of wrapping.
std::optional<qint64> number(QByteArrayView s)
{
    qint64 v = 0;
    for (const char c : s) {
        if (qMulOverflow(v, qint64(10), &v) || qAddOverflow(v, qint64(c - '0'), &v))
            return std::nullopt;
    }
    return v;
}

// Reads one record's fields into the contents; `isRow` adds a payment.
class LineReader {
public:
    LineReader(BankFileContents &out, int line) : m_out(out), m_line(line) {}

    void field(const ReadField &f, QByteArrayView value, int position)
    {
        // Named only when there is something to say about the field.
        auto where = [&] {
            return position > 0 ? u"سطر %1 ، ستون %2 تا %3 (%4)"_s.arg(m_line)
                                      .arg(position)
                                      .arg(position + f.width - 1)
                                      .arg(fieldName(f))
                                : u"سطر %1 (%2)"_s.arg(m_line).arg(fieldName(f));
        };
        // Plain ASCII reads the same in code page 1256, so the decoder is called only for text
        // with higher bytes.
        const bool ascii = std::all_of(value.begin(), value.end(), [](char c) { return uchar(c) < 0x80; });
        const QString text = ascii ? QString::fromLatin1(value) : cp1256::decode(value.toByteArray());
        if (f.kind == ReadField::Literal) {
            if (text != f.text)
                problem(where() + u" بايد "_s + quotedValue(f.text) + u" باشد : "_s +
                        quotedValue(digitfield::shown(text)));
            return;
        }
        // Accounts and cards padded on the right may end in blanks, but only a card may be all
        // blank. A field that fails stores nothing, so its payment keeps an empty account or a
        // zero amount.
        const bool padded = f.kind == ReadField::AccountS || f.kind == ReadField::CardS;
        if (padded ? !digitsThenSpaces(value, f.kind == ReadField::CardS) : !digits(value)) {
            problem(where() + u" حرف غير رقمي دارد : "_s + quotedValue(digitfield::shown(text)));
            return;
        }
        switch (f.kind) {
        case ReadField::AccountZ:
            // The padding zeros go, so "0000123" is kept as "123"; compareWithList strips the
            // list's account in the same way.
            m_payment.account = text;
            while (m_payment.account.startsWith(u'0'))
                m_payment.account.remove(0, 1);
            break;
        case ReadField::AccountS:
        case ReadField::Account:
            m_payment.account = text.trimmed();
            break;
        case ReadField::Amount:
            m_amount = value.toByteArray();
            break;
        case ReadField::Count:
        case ReadField::Total:
        case ReadField::Records:
        case ReadField::Seq:
            if (const std::optional<qint64> n = number(value); !n)
                problem(where() + u" عدد بسيار بزرگي است : "_s + text);
            else
                m_numbers.append({f.kind, *n});
            break;
        // Card numbers and plain digit fields have been checked above and are not kept.
        default:
            break;
        }
    }

    void finish(bool isRow, qsizetype records)
    {
        // Runs before the row is added, so the expected sequence number is the payments so far
        // plus one: after two payments the third row must carry 3.
        for (const auto &[kind, n] : m_numbers) {
            if (kind == ReadField::Count)
                m_out.headerCount = n;
            else if (kind == ReadField::Total)
                m_out.headerTotal = n;
            else if (kind == ReadField::Seq && n != m_out.payments.size() + 1)
                problem(
                    u"سطر %1 : شماره رديف %2 است ، بايد %3 باشد"_s.arg(m_line).arg(n).arg(m_out.payments.size() + 1));
            else if (kind == ReadField::Records && n != records)
                problem(u"سطر %1 : تعداد رکوردها %2 نوشته شده ، فايل %3 رکورد دارد"_s.arg(m_line).arg(n).arg(records));
        }
        // Header and trailer lines stop here, so they never count as payments.
        if (!isRow)
            return;
        // An empty m_amount means field() has reported the amount already or the layout has none,
        // so no second problem is added. The payment is added in either case, with amount 0, which
        // keeps later rows in step with their sequence numbers and with the list.
        const std::optional<qint64> amount = m_amount.isEmpty() ? std::nullopt : number(m_amount);
        if (!m_amount.isEmpty() && !amount)
            problem(u"سطر %1 : مبلغ عدد بسيار بزرگي است : "_s.arg(m_line) + QString::fromLatin1(m_amount));
        m_payment.line = m_line;
        m_payment.amount = amount.value_or(0);
        m_out.add(m_payment);
    }

    void problem(const QString &text) { m_out.problems << text; }

private:
    BankFileContents &m_out;
    int m_line;
    BankFileContents::Payment m_payment;
    QByteArray m_amount;
    QList<std::pair<ReadField::Kind, qint64>> m_numbers;
};

int widthOf(const QList<ReadField> &fields)
{
    int w = 0;
    for (const ReadField &f : fields)
        w += f.width;
    return w;
}

// The pieces of a line between single blanks.
QList<QByteArrayView> tokensOf(QByteArrayView line)
{
    QList<QByteArrayView> tokens;
    for (qsizetype from = 0;;) {
        const qsizetype blank = line.indexOf(' ', from);
        tokens.append(line.sliced(from, (blank < 0 ? line.size() : blank) - from));
        if (blank < 0)
            return tokens;
        from = blank + 1;
    }
}

void readLine(const TextLayout &layout, const QList<ReadField> &fields, QByteArrayView line, int lineNo, bool isRow,
              qsizetype records, BankFileContents &out)
{
    LineReader reader(out, lineNo);
    if (layout.separated) {
        const QList<QByteArrayView> tokens = tokensOf(line);
        if (tokens.size() != fields.size()) {
            reader.problem(
                u"سطر %1 : %2 فيلد دارد ، بايد %3 باشد : "_s.arg(lineNo).arg(tokens.size()).arg(fields.size()) +
                quotedValue(digitfield::shown(cp1256::decode(line.toByteArray()))));
            // A row that cannot be split still adds an empty payment, so the following rows keep
            // their positions.
            if (isRow)
                out.add({lineNo, {}, 0});
            return;
        }
        for (qsizetype i = 0; i < fields.size(); ++i)
            reader.field(fields.at(i), tokens.at(i), 0);
    } else {
        const int width = widthOf(fields);
        // The width must match before the loop below, as sliced() needs each field to lie inside
        // the line.
        if (line.size() != width) {
            reader.problem(u"سطر %1 : طول آن %2 حرف است ، بايد %3 باشد"_s.arg(lineNo).arg(line.size()).arg(width));
            if (isRow)
                out.add({lineNo, {}, 0});
            return;
        }
        int at = 0;
        for (const ReadField &f : fields) {
            // Positions are reported from 1: with widths 10 and 5, the second field starts at
            // offset 10 and is named as columns 11 to 15.
            reader.field(f, line.sliced(at, f.width), at + 1);
            at += f.width;
        }
    }
    reader.finish(isRow, records);
}

} // namespace

void BankFileContents::add(const Payment &p)
{
    payments.append(p);
    if (qAddOverflow(total, p.amount, &total))
        problems << u"سطر %1 : جمع مبالغ از بزرگترين عدد بيشتر مي شود"_s.arg(p.line);
}

// A layout that carries no count or total leaves the optional empty, and that check is skipped.
void BankFileContents::checkHeader()
{
    if (headerCount && *headerCount != payments.size())
        problems
            << u"تعداد پرداخت ها در سطر سرجمع %1 است ، فايل %2 پرداخت دارد"_s.arg(*headerCount).arg(payments.size());
    if (headerTotal && *headerTotal != total)
        problems << u"جمع مبالغ در سطر سرجمع %1 است ، جمع مبالغ سطرها %2"_s.arg(*headerTotal).arg(total);
}

BankFileContents readTextFile(const TextLayout &layout, const QByteArray &bytes)
{
    BankFileContents out;
    for (const ReadField &f : layout.row) {
        if (f.kind == ReadField::AccountZ)
            out.zeroPaddedAccounts = true;
    }
    // Nothing after a wrong start is read, so this problem is then the only one.
    if (!bytes.startsWith(layout.start)) {
        out.problems << u"ابتداي فايل با نوع فايل نمي خواند"_s;
        return out;
    }
    // Lines as views of the file's bytes: a list of fifty thousand is read
    // back without a copy of each line.
    const QByteArrayView body = QByteArrayView(bytes).sliced(layout.start.size());
    QList<QByteArrayView> lines;
    if (!body.isEmpty()) {
        lines.reserve(body.count('\n') + 1);
        for (qsizetype from = 0;;) {
            const qsizetype end = body.indexOf('\n', from);
            lines.append(body.sliced(from, (end < 0 ? body.size() : end) - from));
            if (end < 0)
                break;
            from = end + 1;
        }
        // A final line break leaves an empty last piece: "a\r\nb\r\n" splits into "a\r", "b\r" and
        // "". That piece is dropped, so it is not taken for a record.
        const bool ended = lines.last().isEmpty();
        if (ended)
            lines.removeLast();
        if (ended != layout.lastLineEnded)
            out.problems << (layout.lastLineEnded ? u"سطر آخر فايل با CRLF تمام نمي شود"_s
                                                  : u"بعد از رکورد آخر فايل نبايد سطر تازه اي باشد"_s);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // A last line without a line break needs no CR, since its missing end has been judged
            // above. Other lines lose their CR here, as it would otherwise count towards the width
            // or the last token.
            const bool last = i == lines.size() - 1 && !ended;
            if (!last && !lines[i].endsWith('\r'))
                out.problems << u"سطر %1 با CRLF تمام نمي شود"_s.arg(i + 1);
            else if (!last)
                lines[i].chop(1);
        }
    }
    const qsizetype head = layout.header.isEmpty() ? 0 : 1, tail = layout.trailer.isEmpty() ? 0 : 1;
    // Ensures that a header and a trailer are two different lines, and that first() and last()
    // below have something to return.
    if (lines.size() < head + tail) {
        out.problems << u"فايل سطر سرجمع ندارد"_s;
        return out;
    }
    // Counts the header and trailer too: a header, three rows and a trailer make 5 records.
    const qsizetype records = lines.size();
    if (head)
        readLine(layout, layout.header, lines.first(), 1, false, records, out);
    for (qsizetype i = head; i < lines.size() - tail; ++i)
        readLine(layout, layout.row, lines.at(i), int(i + 1), true, records, out);
    if (tail)
        readLine(layout, layout.trailer, lines.last(), int(lines.size()), false, records, out);
    // Has to come after the trailer, which may itself supply the count or the total, and after the
    // rows that build the sum.
    out.checkHeader();
    return out;
}

// Starts from the problems found while reading, so an empty result means that the file was well
// formed and also matches the list.
QStringList compareWithList(const BankFileContents &file, const PaymentList &list)
{
    QStringList problems = file.problems;
    if (file.payments.size() != list.size())
        problems << u"فايل %1 پرداخت دارد ، ليست %2"_s.arg(file.payments.size()).arg(list.size());
    if (file.total != list.amt_sum)
        problems << u"جمع مبالغ فايل %1 است ، جمع ليست %2"_s.arg(file.total).arg(list.amt_sum);
    // Rows are paired by position, so the same payments in another order are reported as
    // differences. The loop stops at the shorter side; the differing counts have been reported
    // above.
    for (qsizetype i = 0; i < file.payments.size() && i < list.size(); ++i) {
        const BankFileContents::Payment &p = file.payments.at(i);
        const PaymentRecord r = list.at(i);
        QStringView expected = r.acc_no();
        // The file's accounts lost their leading zeros in field(), so the list's account "00123"
        // must be cut to "123" to compare equal. The message still shows it in full.
        if (file.zeroPaddedAccounts) {
            while (expected.startsWith(u'0'))
                expected = expected.sliced(1);
        }
        if (p.account != expected || p.amount != r.amt())
            problems << u"سطر %1 : حساب %2 مبلغ %3 ، در ليست (%4) حساب %5 مبلغ %6"_s.arg(p.line)
                            .arg(quotedValue(p.account))
                            .arg(p.amount)
                            .arg(r.where(), quotedValue(r.acc_no().toString()))
                            .arg(r.amt());
    }
    return problems;
}
