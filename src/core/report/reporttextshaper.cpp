#include "report/reporttextshaper.h"

#include <QTextLayout>
#include <QtMath>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// A list names the same few hundred people and titles over and over; past
// this many distinct texts the kept ones are dropped and gathered again.
constexpr qsizetype kMaxKeptTexts = 8192;
// Texts seen once (by their hash) before one is kept: a payslip's name or
// amount in words comes once and would only crowd the kept ones out.
constexpr qsizetype kMaxSeenTexts = 65536;

// The characters the digit table holds: what numbers, codes, dates and
// account numbers are written with.
const QString kDigitChars = u"0123456789,./-"_s;

// Wider than any box: a line laid out for its natural width.
constexpr double kWideLine = 1e6;

int digitIndex(QChar c)
{
    return c.unicode() <= u'9' && c.unicode() >= u'0' ? c.unicode() - u'0' : int(kDigitChars.indexOf(c));
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Positions in 64ths of a unit, the text layout's own fixed point.
qint64 toFixed(double value)
{
    return qRound64(value * 64);
}

quint32 optionKey(const QTextOption &option)
{
    return quint32(option.alignment()) | quint32(option.wrapMode()) << 16 | quint32(option.textDirection()) << 24;
}

// Every ordered triple of the table's characters once, overlapping (a de
// Bruijn sequence, by always taking the last character that makes a new
// triple): each pair stands in it beside every character.
QString everyTriple()
{
    const qsizetype k = kDigitChars.size();
    std::vector<bool> seen(size_t(k * k * k));
    std::vector<qsizetype> at{0, 0};
    for (;;) {
        const qsizetype tail = at[at.size() - 2] * k * k + at.back() * k;
        qsizetype next = k - 1;
        while (next >= 0 && seen[size_t(tail + next)])
            --next;
        if (next < 0)
            break;
        seen[size_t(tail + next)] = true;
        at.push_back(next);
    }
    QString text;
    for (const qsizetype i : at)
        text.append(kDigitChars.at(i));
    return text;
}

} // namespace

size_t qHash(const ReportTextShaper::FontKey &key, size_t seed)
{
    return qHashMulti(seed, key.family, key.pixelSize, key.bold);
}

size_t qHash(const ReportTextShaper::TextKey &key, size_t seed)
{
    return qHashMulti(seed, key.text, key.font.family, key.font.pixelSize, key.font.bold, key.option, key.width,
                      key.lineGap);
}

ReportTextShaper::ReportTextShaper() = default;
ReportTextShaper::~ReportTextShaper() = default;

bool ReportTextShaper::isDigitText(const QString &text)
{
    if (text.isEmpty() || !isAsciiDigit(text.front()) || !isAsciiDigit(text.back()))
        return false;
    bool lastWasDigit = true;
    for (const QChar c : text) {
        if (isAsciiDigit(c)) {
            lastWasDigit = true;
            continue;
        }
        // A separator alone between digits takes the digits' direction; two
        // together, or one at an end, would follow the paragraph's.
        if (!lastWasDigit || !kDigitChars.contains(c))
            return false;
        lastWasDigit = false;
    }
    return true;
}

ReportShapedText ReportTextShaper::shapeFully(const QFont &font, const QString &text, const QTextOption &option,
                                              double width, double lineGap)
{
    QTextLayout layout(text, font);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    double height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height() + lineGap;
    }
    layout.endLayout();
    ReportShapedText shaped;
    shaped.height = qMax(0.0, height - lineGap);
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        shaped.runs.append(line.glyphRuns());
        const QRectF r = line.naturalTextRect();
        shaped.lines.append({r.left(), r.right(), line.y() + line.ascent(), line.descent()});
    }
    return shaped;
}

const ReportShapedText &ReportTextShaper::shape(const QFont &font, const QString &text, const QTextOption &option,
                                                double width, double lineGap)
{
    const FontKey fontKey{font.family(), font.pixelSize(), font.bold()};
    if (isDigitText(text)) {
        auto it = m_digits.find(fontKey);
        if (it == m_digits.end())
            it = m_digits.insert(fontKey, makeDigitTable(font));
        if (!layDigits(**it, text, option, width, lineGap))
            m_scratch = shapeFully(font, text, option, width, lineGap);
        // Numbers are mostly distinct: kept, they would push the names out.
        return m_scratch;
    }
    TextKey key{text, fontKey, optionKey(option), width, lineGap};
    auto it = m_texts.constFind(key);
    if (it != m_texts.constEnd())
        return *it;
    // Kept from its second time on.
    const size_t seen = qHash(key, 0);
    if (!m_seen.contains(seen)) {
        if (m_seen.size() >= kMaxSeenTexts)
            m_seen.clear();
        m_seen.insert(seen);
        m_scratch = shapeFully(font, text, option, width, lineGap);
        return m_scratch;
    }
    if (m_texts.size() >= kMaxKeptTexts)
        m_texts.clear();
    return *m_texts.insert(std::move(key), shapeFully(font, text, option, width, lineGap));
}

// Each character alone gives its glyph and advance; one text holding every
// ordered triple of them gives each pair's advance (a font may kern "1," or
// "7."), the same wherever the pair stands, or the font's digits are shaped
// as any text.
std::shared_ptr<ReportTextShaper::DigitTable> ReportTextShaper::makeDigitTable(const QFont &font)
{
    auto table = std::make_shared<DigitTable>();
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    for (qsizetype i = 0; i < kDigitChars.size(); ++i) {
        QTextLayout layout(kDigitChars.mid(i, 1), font);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(kWideLine);
        layout.endLayout();
        const QList<QGlyphRun> runs = line.glyphRuns();
        if (runs.size() != 1 || runs.front().glyphIndexes().size() != 1)
            return table;
        table->glyph[i] = runs.front().glyphIndexes().front();
        table->advance[i] = toFixed(line.naturalTextWidth());
        table->ascent = toFixed(line.ascent());
        table->descent = toFixed(line.descent());
        table->lineHeight = line.height();
        table->rawFont = runs.front().rawFont();
    }
    table->pair.fill(-1);
    table->usable = learnPairs(*table, font, everyTriple(), option);
    return table;
}

// Records the advance of each character beside the next as `text` is shaped;
// false where the shaper gives another glyph, baseline or font, or an
// advance other than the one already recorded for that pair.
bool ReportTextShaper::learnPairs(DigitTable &table, const QFont &font, const QString &text, const QTextOption &option)
{
    QList<quint32> glyphs;
    QList<QPointF> positions;
    for (const QGlyphRun &run : shapeFully(font, text, option, kWideLine, 0).runs) {
        if (run.rawFont() != table.rawFont)
            return false;
        glyphs.append(run.glyphIndexes());
        positions.append(run.positions());
    }
    if (glyphs.size() != text.size() || positions.size() != text.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int c = digitIndex(text.at(i));
        if (glyphs.at(i) != table.glyph[c] || toFixed(positions.at(i).y()) != table.ascent)
            return false;
        if (i + 1 == text.size())
            break;
        qint64 &advance = table.pair[c * kDigitCount + digitIndex(text.at(i + 1))];
        const qint64 found = toFixed(positions.at(i + 1).x()) - toFixed(positions.at(i).x());
        if (advance >= 0 && advance != found)
            return false;
        advance = found;
    }
    return true;
}

// The line as QTextLayout lays it out: the glyphs side by side from the
// alignment's offset, in the layout's 64ths (the box width cut, not rounded).
bool ReportTextShaper::layDigits(const DigitTable &table, const QString &text, const QTextOption &option, double width,
                                 double lineGap)
{
    if (!table.usable || width <= 0 || width > kWideLine)
        return false;
    const Qt::Alignment align = option.alignment();
    m_indexes.resize(text.size());
    for (qsizetype i = 0; i < text.size(); ++i)
        m_indexes[i] = digitIndex(text.at(i));
    qint64 advance = table.advance[m_indexes.back()];
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        advance += table.pair[m_indexes[i] * kDigitCount + m_indexes[i + 1]];
    const qint64 line = qint64(width * 64);
    // A text wider than its box would wrap (or, kept on one line, be placed
    // by rules of its own): the shaper lays those out.
    if (advance > line)
        return false;
    qint64 x = 0;
    if (align == (Qt::AlignRight | Qt::AlignAbsolute))
        x = line - advance;
    else if (align == Qt::AlignHCenter)
        x = (line - advance) / 2;
    else if (align != (Qt::AlignLeft | Qt::AlignAbsolute))
        return false;
    QList<quint32> glyphs(text.size());
    QList<QPointF> positions(text.size());
    const double baseline = table.ascent / 64.0;
    const double left = x / 64.0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        glyphs[i] = table.glyph[m_indexes[i]];
        positions[i] = QPointF(x / 64.0, baseline);
        if (i + 1 < text.size())
            x += table.pair[m_indexes[i] * kDigitCount + m_indexes[i + 1]];
    }
    QGlyphRun run;
    run.setRawFont(table.rawFont);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    m_scratch.runs = {run};
    // Summed as the layout sums its lines, to the last bit.
    m_scratch.height = qMax(0.0, (table.lineHeight + lineGap) - lineGap);
    m_scratch.lines = {{left, left + advance / 64.0, baseline, table.descent / 64.0}};
    return true;
}
