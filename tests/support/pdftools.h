#pragma once

#include <QList>
#include <QMap>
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
