#pragma once

#include <QList>
#include <QMap>
#include <QRectF>
#include <QString>

// Reading our PDFs back with poppler-utils, independent of our own code.

// pdftotext of the whole file or of one page (from 1), NFKC-normalised (Qt's
// PDFs carry Persian letters as presentation forms) and without the bidi
// marks pdftotext adds around runs.
QString pdfText(const QString &path, int page = 0);

// A line of text as pdftotext -bbox places it: its top in millimetres from
// the page's top, its page (from 1), and its words from right to left joined
// without spaces (NFKC), so that a Persian line reads in its own order.
struct PdfLine {
    int page = 0;
    double topMm = 0;
    QString text;
};
QList<PdfLine> pdfLines(const QString &path);

// pdfinfo's fields ("Pages", "Page size", ...).
QMap<QString, QString> pdfInfo(const QString &path);
// pdffonts' table, one line per font.
QStringList pdfFonts(const QString &path);

// A glyph drawn outside the rectangle it sits in, as Debian's pdfminer reads
// the page (tests/data/report/glyphs_outside.py): outside the clip it was
// drawn under ("clip": cut on paper though whole in the text), or across the
// border of the smallest drawn cell holding it ("cell"). Boxes in mm.
struct PdfGlyphOutside {
    int page = 0;
    QString glyph;
    QString kind;
    QRectF box, rect;
};
struct PdfGlyphCheck {
    bool ran = false; // the reader ran and answered
    int pages = 0;
    int glyphs = 0;
    QList<PdfGlyphOutside> outside;
    // The first few, for a failing test's message.
    QString describe(int max = 8) const;
};
PdfGlyphCheck pdfGlyphsOutside(const QString &path);
