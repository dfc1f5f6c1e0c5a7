#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QRawFont>
#include <QSet>
#include <QString>
#include <QTextOption>
#include <array>
#include <memory>

// One line of a shaped text, from the text's top-left corner: where its
// letters start and end, and its baseline (for an underline).
struct ReportShapedLine {
    double left = 0;
    double right = 0;
    double baseline = 0;
    double descent = 0;
};

// A text laid out in its box: the glyphs at their places from the box's
// top-left corner, as QTextLayout would draw them, and the height of its lines.
struct ReportShapedText {
    QList<QGlyphRun> runs;
    QList<ReportShapedLine> lines;
    double height = 0;
};

// Lays out the texts of a report once each. A list repeats a few names and
// titles on every row: each text that comes again (with its font, box width
// and text option) is shaped once more and its glyphs kept. Numbers, codes and dates (ASCII
// digits, with single separators between them) take their glyphs and advances
// from a table of the font, with no shaping: each font's table is learnt from
// the shaper once, on every triple of those characters, and a font whose
// digits change form or place with more than their next neighbour is shaped
// as any text.
class ReportTextShaper {
public:
    ReportTextShaper();
    ~ReportTextShaper();

    // `font` is one made by reportFont (family, pixel size and weight tell it
    // apart); `width` is the box's width in the font's units; `lineGap` is
    // added between wrapped lines. The answer stays valid until the next call.
    const ReportShapedText &shape(const QFont &font, const QString &text, const QTextOption &option, double width,
                                  double lineGap);

    // The same text laid out by QTextLayout, never from the caches (for the
    // tests that hold the short ways to it).
    static ReportShapedText shapeFully(const QFont &font, const QString &text, const QTextOption &option, double width,
                                       double lineGap);

    // Whether `text` can be laid out from the digit table: digits, and single
    // separators (, . / -) between digits. Such a text is one left-to-right
    // run in either paragraph direction.
    static bool isDigitText(const QString &text);
    // Whether the digits of `font` are laid out from its table (Tahoma's are).
    static bool digitsFromTable(const QFont &font) { return makeDigitTable(font)->usable; }

private:
    struct FontKey {
        QString family;
        int pixelSize = 0;
        bool bold = false;
        bool operator==(const FontKey &) const = default;
    };
    struct TextKey {
        QString text;
        FontKey font;
        quint32 option = 0;
        double width = 0;
        double lineGap = 0;
        bool operator==(const TextKey &) const = default;
    };
    friend size_t qHash(const FontKey &key, size_t seed);
    friend size_t qHash(const TextKey &key, size_t seed);

    // A font's digits and separators (by their place in "0123456789,./-"):
    // glyph, advance alone and advance beside each other one (64ths of a
    // unit), the line's ascent, descent and height; `usable` false when the
    // shaper does not place them that way.
    static constexpr int kDigitCount = 14;
    struct DigitTable {
        bool usable = false;
        QRawFont rawFont;
        std::array<quint32, kDigitCount> glyph{};
        std::array<qint64, kDigitCount> advance{};
        std::array<qint64, kDigitCount * kDigitCount> pair{};
        qint64 ascent = 0;
        qint64 descent = 0;
        double lineHeight = 0;
    };

    QHash<TextKey, ReportShapedText> m_texts;
    QHash<FontKey, std::shared_ptr<DigitTable>> m_digits;
    QSet<size_t> m_seen;        // the texts shaped once and not kept
    ReportShapedText m_scratch; // the last text not kept
    QList<int> m_indexes;       // a digit text's characters by their place in the table

    static std::shared_ptr<DigitTable> makeDigitTable(const QFont &font);
    static bool learnPairs(DigitTable &table, const QFont &font, const QString &text, const QTextOption &option);
    bool layDigits(const DigitTable &table, const QString &text, const QTextOption &option, double width,
                   double lineGap);
};
