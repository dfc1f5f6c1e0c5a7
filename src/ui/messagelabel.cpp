/*
 * Lays out, measures and paints right-to-left plain text through one shared routine, so a size
 * computed before any label exists agrees with what the label later draws. Text passes through
 * withLineSeparators into a QTextLayout, layOut breaks it into lines at a fixed pitch, and
 * measure, lineRects and paintEvent read or draw the result. Nothing is cached: each call builds
 * its own layout.
 */
#include "messagelabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {
QString withLineSeparators(QString text)
{
    // The pair has to go first: after the single characters, "a\r\nb" would turn into two
    // separators and gain an empty line.
    text.replace(u"\r\n"_s, QString(QChar::LineSeparator));
    text.replace(u'\r', QChar::LineSeparator);
    text.replace(u'\n', QChar::LineSeparator);
    return text;
}
} // namespace

MessageLabel::MessageLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setLayoutDirection(Qt::RightToLeft);
    setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignTop);
}

int MessageLabel::lineAdvance(const QFont &font)
{
    // lineSpacing() is height plus leading, so a height of 13 with a leading of -1 still advances
    // 13, not 12.
    const QFontMetrics fm(font);
    return qMax(fm.lineSpacing(), fm.height());
}

void MessageLabel::layOut(QTextLayout &layout, qreal width)
{
    QTextOption option(Qt::AlignRight | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::WordWrap);
    option.setTextDirection(Qt::RightToLeft);
    layout.setTextOption(option);
    const int advance = lineAdvance(layout.font());
    qreal top = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, top));
        top += advance;
    }
    layout.endLayout();
}

QSize MessageLabel::measure(const QFont &font, const QString &text, int maxWidth)
{
    QTextLayout layout(withLineSeparators(text), font);
    layOut(layout, maxWidth);
    qreal width = 0;
    for (int i = 0; i < layout.lineCount(); ++i)
        width = qMax(width, layout.lineAt(i).naturalTextWidth());
    // Rounded up, because a label even a fraction too narrow could wrap again.
    return QSize(int(std::ceil(width)), layout.lineCount() * lineAdvance(font));
}

QList<QRectF> MessageLabel::lineRects() const
{
    QTextLayout layout(withLineSeparators(text()), font());
    layOut(layout, width());
    QList<QRectF> rects;
    for (int i = 0; i < layout.lineCount(); ++i)
        rects << layout.lineAt(i).naturalTextRect();
    return rects;
}

void MessageLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    QTextLayout layout(withLineSeparators(text()), font(), this);
    layOut(layout, width());
    layout.draw(&painter, QPointF(0, 0));
}
