#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

// The small value types of a template item. Every length is in millimetres.

enum class ReportItemType { Text, Line, Rect, Picture };
// Horizontal alignment is visual (left is left whatever the text direction).
enum class ReportHAlign { Left, Center, Right, Justify };
enum class ReportVAlign { Top, Center, Bottom };
enum class ReportLineStyle { None, Solid, Dotted, Dashed };

struct ReportFont {
    QString family = QStringLiteral("Tahoma");
    double size = 9; // points
    bool bold = false;
    bool operator==(const ReportFont &) const = default;
};

struct ReportPen {
    double width = 0.2; // mm; dotted lines need a real width to print as dots
    ReportLineStyle style = ReportLineStyle::Solid;
    QColor color = Qt::black;
    bool operator==(const ReportPen &) const = default;
};

// Lines on the sides of an item's box.
struct ReportFrame {
    bool left = false, top = false, right = false, bottom = false;
    ReportPen pen;
    bool any() const { return left || top || right || bottom; }
    bool operator==(const ReportFrame &) const = default;
};

// One item of a band: a text, a line, a rectangle or a picture. `rect` is
// relative to the band's top-left corner. A line runs from the rectangle's
// top-left to its bottom-right corner (a width or height of 0 makes it straight).
struct ReportItem {
    ReportItemType type = ReportItemType::Text;
    QString name;
    QRectF rect;

    // Text: fixed text with [expression] placeholders; see docs/report-templates.md.
    QString text;
    ReportFont font;
    QColor color = Qt::black;
    ReportHAlign align = ReportHAlign::Right;
    ReportVAlign valign = ReportVAlign::Top;
    bool rtl = true;
    bool wrap = false;
    double lineGap = 0; // mm added between wrapped lines
    double padding = 0; // mm kept clear inside the left and right sides
    ReportLineStyle underline = ReportLineStyle::None;
    QString format;          // number format of the placeholders: ",0", "%2.0n", ",0.###" ...
    bool singleLine = false; // a code or a date: shrinks to fit, never cut or wrapped

    // Text and rectangle.
    ReportFrame frame;
    QColor fill; // invalid: none

    // Line and rectangle outline.
    ReportPen pen;

    // Picture: a file, relative to the template's folder.
    QString picture;
    bool keepAspect = true;

    bool operator==(const ReportItem &) const = default;
};
