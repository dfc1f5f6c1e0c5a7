/*
 * Reads finished PDF files back for the tests, through the poppler command line tools and a Python
 * script. Text, lines, document details and fonts come from the standard output of a tool, which
 * is then cut into pieces. Extracted text is first brought to plain letters, so that it can be
 * compared with ordinary strings. The glyph check takes JSON from the script, and describe turns
 * its result into a message for a failed test.
 */
#include "pdftools.h"

#include "pythonrun.h"

#include <QJsonArray>

#include <QProcess>
#include <QRegularExpression>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Looks at neither the exit status nor the error output: a tool that is not installed simply gives
// an empty text. The wait ends after 60 seconds.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// PDF text can hold Arabic letters as presentation forms; form KC turns them into the base
// letters, so U+FE8D becomes U+0627. Direction marks are invisible but would break a comparison,
// so they go too.
QString clean(QString text)
{
    text = text.normalized(QString::NormalizationForm_KC);
    static const QRegularExpression marks(u"[\u200e\u200f\u202a-\u202e\u2066-\u2069]"_s);
    return text.remove(marks);
}

} // namespace

// Pages count from 1; with 0 or less no range is passed and the whole document is read.
QString pdfText(const QString &path, int page)
{
    QStringList args;
    if (page > 0)
        args << u"-f"_s << QString::number(page) << u"-l"_s << QString::number(page);
    return clean(run(u"pdftotext"_s, args << path << u"-"_s));
}

QList<PdfLine> pdfLines(const QString &path)
{
    const QString html = run(u"pdftotext"_s, {u"-bbox"_s, path, u"-"_s});
    static const QRegularExpression wordRe(
        u"<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"_s);
    struct Word {
        int page;
        double top, right;
        QString text;
    };
    QList<Word> words;
    int page = 0;
    qsizetype nextPage = html.indexOf(u"<page "_s);
    auto it = wordRe.globalMatch(html);
    while (it.hasNext()) {
        const auto m = it.next();
        // Moves the page number past each page tag that stands before this word. It is a loop
        // because pages without words have to be counted as well.
        while (nextPage >= 0 && nextPage < m.capturedStart()) {
            ++page;
            nextPage = html.indexOf(u"<page "_s, nextPage + 1);
        }
        QString text = m.captured(5);
        text.replace(u"&apos;"_s, u"'"_s).replace(u"&quot;"_s, u"\""_s).replace(u"&lt;"_s, u"<"_s);
        // The ampersand comes last: otherwise &amp;lt; would first become &lt; and then wrongly a
        // < sign.
        text.replace(u"&gt;"_s, u">"_s).replace(u"&amp;"_s, u"&"_s);
        // The top is turned from points into millimetres, 72 points being 25.4 mm, so 144 becomes
        // 50.8. The right edge stays in points, as it only serves for sorting.
        words.append({page, m.captured(2).toDouble() * 25.4 / 72, m.captured(3).toDouble(), clean(text)});
    }
    std::stable_sort(words.begin(), words.end(),
                     [](const Word &a, const Word &b) { return a.page != b.page ? a.page < b.page : a.top < b.top; });
    // Words whose tops are within 0.3 mm make one line.
    QList<PdfLine> lines;
    QList<Word> current;
    auto flush = [&]() {
        if (current.isEmpty())
            return;
        // Right to left reading order: the word with the greatest right edge comes first. The
        // line's top below is therefore that of its rightmost word.
        std::stable_sort(current.begin(), current.end(),
                         [](const Word &a, const Word &b) { return a.right > b.right; });
        PdfLine line{current.first().page, current.first().top, {}};
        for (const Word &w : current) {
            // A left-to-right word (digits) keeps its own order.
            line.text += w.text;
        }
        lines.append(line);
        current.clear();
    };
    for (const Word &w : words) {
        // Measured from the first, highest word of the line, not from the previous one: with tops
        // at 10.0, 10.2 and 10.4 the third starts a new line.
        if (!current.isEmpty() && (w.page != current.first().page || w.top - current.first().top > 0.3))
            flush();
        current.append(w);
    }
    // The loop closes a line only when the next one begins, so the last is still open here.
    flush();
    return lines;
}

QMap<QString, QString> pdfInfo(const QString &path)
{
    QMap<QString, QString> out;
    for (const QString &line : run(u"pdfinfo"_s, {path}).split(u'\n')) {
        // Cuts at the first colon only, so a time such as 10:20:30 stays whole in the value.
        const qsizetype colon = line.indexOf(u':');
        if (colon > 0)
            out.insert(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
    }
    return out;
}

QStringList pdfFonts(const QString &path)
{
    // The first two lines are the table's heading and its rule; one line for each font remains.
    return run(u"pdffonts"_s, {path}).split(u'\n', Qt::SkipEmptyParts).mid(2);
}

namespace {

// The array holds two opposite corners as x, y, x, y, not a width and height.
QRectF rectOf(const QJsonArray &a)
{
    return QRectF(QPointF(a.at(0).toDouble(), a.at(1).toDouble()), QPointF(a.at(2).toDouble(), a.at(3).toDouble()));
}

} // namespace

PdfGlyphCheck pdfGlyphsOutside(const QString &path)
{
    PdfGlyphCheck check;
    const PythonRun run = runPython(u"report/glyphs_outside.py"_s, {path});
    if (run.status != 0)
        return check;
    const QJsonObject json = run.json();
    // Tells a check that found no glyphs from one that gave no result; a failed script returns
    // before this point.
    check.ran = json.contains(u"glyphs"_s);
    check.pages = json.value(u"pages"_s).toInt();
    check.glyphs = json.value(u"glyphs"_s).toInt();
    for (const auto &v : json.value(u"outside"_s).toArray()) {
        const QJsonObject o = v.toObject();
        check.outside.append({o.value(u"page"_s).toInt(), o.value(u"char"_s).toString(), o.value(u"kind"_s).toString(),
                              rectOf(o.value(u"box"_s).toArray()), rectOf(o.value(u"rect"_s).toArray())});
    }
    return check;
}

QString PdfGlyphCheck::describe(int max) const
{
    // Counts all glyphs found outside, even when fewer are listed: with 12 found and max 5, the
    // text has this line and five more.
    QStringList lines{u"%1 of %2 glyphs outside their rectangles"_s.arg(outside.size()).arg(glyphs)};
    for (const PdfGlyphOutside &g : outside.mid(0, max)) {
        lines << u"page %1 %2 '%3' box (%4, %5)-(%6, %7) rect (%8, %9)-(%10, %11)"_s.arg(g.page)
                     .arg(g.kind, g.glyph.normalized(QString::NormalizationForm_KC))
                     .arg(g.box.left())
                     .arg(g.box.top())
                     .arg(g.box.right())
                     .arg(g.box.bottom())
                     .arg(g.rect.left())
                     .arg(g.rect.top())
                     .arg(g.rect.right())
                     .arg(g.rect.bottom());
    }
    return lines.join(u'\n');
}
