#pragma once

#include <QLabel>
#include <QList>
#include <QRectF>

class QTextLayout;

// The text of the message dialog: plain text, right to left, wrapped at the
// label's width, with "\r\n", "\n" and "\r" as line breaks. Each line stands a
// full line spacing below the last: with a negative leading (Debian's Tahoma
// has one) Qt's own text drawing lets the dots of one line touch the next.
class MessageLabel : public QLabel {
    Q_OBJECT
public:
    MessageLabel(const QString &text, QWidget *parent = nullptr);

    // The size the text takes in that font, wrapped at maxWidth.
    static QSize measure(const QFont &font, const QString &text, int maxWidth);
    // The distance from one line's top to the next one's.
    static int lineAdvance(const QFont &font);

    // Where each line's text stands in the label, top to bottom.
    QList<QRectF> lineRects() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static void layOut(QTextLayout &layout, qreal width);
};
