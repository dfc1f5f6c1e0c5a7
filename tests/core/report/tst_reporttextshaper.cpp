// The painter's short ways to a laid-out text (texts kept once shaped, numbers
// laid out from a table of the font) against QTextLayout itself: the same
// glyphs at the same places, on paper and on the screen.

#include "report/reportfonts.h"
#include "report/reporttextshaper.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>
#include <QTextLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

QTextOption option(Qt::Alignment align, bool rtl, bool wrap = false)
{
    QTextOption o;
    o.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    o.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    o.setAlignment(align);
    return o;
}

// Glyphs and places in the layout's own 64ths, with the lines and height.
QString describe(const ReportShapedText &t)
{
    QStringList parts{u"height %1"_s.arg(t.height, 0, 'g', 17)};
    for (const QGlyphRun &run : t.runs) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> at = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i)
            parts << u"%1@%2,%3"_s.arg(glyphs.at(i)).arg(qRound64(at.at(i).x() * 64)).arg(qRound64(at.at(i).y() * 64));
    }
    for (const ReportShapedLine &l : t.lines)
        parts << u"line %1..%2 base %3 descent %4"_s.arg(l.left).arg(l.right).arg(l.baseline).arg(l.descent);
    return parts.join(u' ');
}

// The page content streams of a PDF, inflated: what is drawn and where.
QList<QByteArray> contentStreams(const QByteArray &pdf)
{
    QList<QByteArray> out;
    qsizetype at = 0;
    for (;;) {
        const qsizetype start = pdf.indexOf("stream\n", at);
        if (start < 0)
            break;
        const qsizetype end = pdf.indexOf("endstream", start);
        const QByteArray data = pdf.mid(start + 7, end - start - 7);
        // Deflated streams (zlib's header) only; qUncompress wants the size
        // first and grows past a small guess.
        if (data.startsWith('\x78'))
            out << qUncompress(QByteArray("\0\0\0\1", 4) + data);
        at = end + 9;
    }
    return out;
}

struct Sample {
    QString text;
    QTextOption option;
    double width;
};

QList<Sample> samples()
{
    return {{u"محمدرضا کريمي"_s, option(Qt::AlignRight | Qt::AlignAbsolute, true), 900},
            {u"صفحه : 12 از 63"_s, option(Qt::AlignHCenter, true), 1500},
            {u"1,234,567"_s, option(Qt::AlignHCenter, true), 1011.3},
            {u"1403/05/12"_s, option(Qt::AlignLeft | Qt::AlignAbsolute, false), 700},
            {u"پرداخت حقوق و مزاياي کارکنان کارگاه در ماه جاري"_s,
             option(Qt::AlignRight | Qt::AlignAbsolute, true, true), 700}};
}

// Draws the samples one under the other, through QTextLayout or the shaper.
void paintSamples(QPainter &p, bool shaper)
{
    const QFont font = reportFont(u"Tahoma"_s, 9, false);
    ReportTextShaper shapes;
    double y = 100;
    for (const Sample &s : samples()) {
        const QPointF origin(100, y);
        if (shaper) {
            const ReportShapedText &t = shapes.shape(font, s.text, s.option, s.width, 0);
            for (const QGlyphRun &run : t.runs)
                p.drawGlyphRun(origin, run);
        } else {
            QTextLayout layout(s.text, font);
            layout.setTextOption(s.option);
            double height = 0;
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(s.width);
                line.setPosition(QPointF(0, height));
                height += line.height();
            }
            layout.endLayout();
            layout.draw(&p, origin);
        }
        y += 600;
    }
}

} // namespace

class TestReportTextShaper : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerTahoma(); }
    void digitTexts_data();
    void digitTexts();
    void keptTextsFollowTheirBox();
    void whatCountsAsDigits_data();
    void whatCountsAsDigits();
    void drawnAsTheLayoutDraws();
};

// Every alignment, direction, size and weight a report's numbers come in,
// boxes with a fraction of a unit (the centre's half rounds as the layout's),
// a box the text just fills and one it overflows.
void TestReportTextShaper::digitTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("align");
    QTest::addColumn<bool>("rtl");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("lineGap");
    const int right = Qt::AlignRight | Qt::AlignAbsolute, left = Qt::AlignLeft | Qt::AlignAbsolute;
    const int center = Qt::AlignHCenter, justify = Qt::AlignJustify;
    QTest::newRow("amount centred") << u"1,234,567"_s << 8.5 << false << center << true << 1011.3 << 0.0;
    QTest::newRow("amount centred, odd half") << u"1,234,567"_s << 8.5 << false << center << true << 1011.33 << 0.0;
    QTest::newRow("amount right") << u"74,500,000"_s << 9.0 << true << right << true << 1228.3464 << 4.7;
    QTest::newRow("amount left, ltr") << u"74,500,000"_s << 9.0 << false << left << false << 1228.3 << 0.0;
    QTest::newRow("date") << u"1403/05/12"_s << 8.0 << false << right << true << 800.0 << 0.0;
    QTest::newRow("account with dash") << u"0102-3945-6"_s << 7.25 << false << center << false << 900.5 << 0.0;
    QTest::newRow("decimal") << u"12.75"_s << 5.0 << false << right << true << 300.0 << 0.0;
    QTest::newRow("one digit") << u"7"_s << 8.5 << false << center << true << 472.44 << 0.0;
    QTest::newRow("kerned pairs") << u"1,1.1/7,7.4,4"_s << 12.0 << false << right << true << 2000.0 << 0.0;
    QTest::newRow("past the box") << u"1,234,567,890"_s << 8.5 << false << center << true << 200.0 << 0.0;
    QTest::newRow("justified") << u"1,234"_s << 8.5 << false << justify << true << 900.0 << 0.0;
}

void TestReportTextShaper::digitTexts()
{
    QFETCH(QString, text);
    QFETCH(double, points);
    QFETCH(bool, bold);
    QFETCH(int, align);
    QFETCH(bool, rtl);
    QFETCH(double, width);
    QFETCH(double, lineGap);
    const QFont font = reportFont(u"Tahoma"_s, points, bold);
    QVERIFY(ReportTextShaper::digitsFromTable(font));
    const QTextOption o = option(Qt::Alignment(align), rtl);
    ReportTextShaper shaper;
    const QString shaped = describe(ReportTextShaper::shapeFully(font, text, o, width, lineGap));
    QCOMPARE(describe(shaper.shape(font, text, o, width, lineGap)), shaped);
    // Exactly as wide as the text: still on one line, at the same places.
    const ReportShapedLine natural = ReportTextShaper::shapeFully(font, text, o, 1e6, 0).lines.front();
    const double fill = natural.right - natural.left;
    QCOMPARE(describe(shaper.shape(font, text, o, fill, lineGap)),
             describe(ReportTextShaper::shapeFully(font, text, o, fill, lineGap)));
}

// A kept text is laid out again for another box, direction or alignment,
// never taken from another one's layout.
void TestReportTextShaper::keptTextsFollowTheirBox()
{
    const QFont font = reportFont(u"Tahoma"_s, 9, false);
    const QString name = u"محمدرضا کريمي"_s;
    ReportTextShaper shaper;
    const QList<std::pair<QTextOption, double>> boxes{{option(Qt::AlignRight | Qt::AlignAbsolute, true), 900},
                                                      {option(Qt::AlignRight | Qt::AlignAbsolute, true), 1200},
                                                      {option(Qt::AlignHCenter, true), 1200},
                                                      {option(Qt::AlignRight | Qt::AlignAbsolute, true, true), 300},
                                                      {option(Qt::AlignLeft | Qt::AlignAbsolute, false), 1200}};
    for (int round = 0; round < 3; ++round) { // shaped, kept, then taken from the kept ones
        for (const auto &[o, width] : boxes) {
            QCOMPARE(describe(shaper.shape(font, name, o, width, 0)),
                     describe(ReportTextShaper::shapeFully(font, name, o, width, 0)));
        }
    }
    QCOMPARE(
        describe(shaper.shape(reportFont(u"Tahoma"_s, 9, true), name, boxes.front().first, 900, 0)),
        describe(ReportTextShaper::shapeFully(reportFont(u"Tahoma"_s, 9, true), name, boxes.front().first, 900, 0)));
}

// Only a text that is one left-to-right run in either direction: a separator
// at an end or doubled would move to the paragraph's side.
void TestReportTextShaper::whatCountsAsDigits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("digits");
    QTest::newRow("amount") << u"1,234,567"_s << true;
    QTest::newRow("date") << u"1403/05/12"_s << true;
    QTest::newRow("code with dashes") << u"12-34.5"_s << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("leading minus") << u"-5"_s << false;
    QTest::newRow("trailing separator") << u"12,"_s << false;
    QTest::newRow("doubled separator") << u"12,,3"_s << false;
    QTest::newRow("space") << u"12 3"_s << false;
    QTest::newRow("Persian digits") << u"۱۲۳"_s << false;
    QTest::newRow("letter") << u"12a"_s << false;
}

void TestReportTextShaper::whatCountsAsDigits()
{
    QFETCH(QString, text);
    QFETCH(bool, digits);
    QCOMPARE(ReportTextShaper::isDigitText(text), digits);
}

// Drawn from the shaper, a PDF page holds the same drawing commands as drawn
// by QTextLayout, and a picture of the page the same pixels.
void TestReportTextShaper::drawnAsTheLayoutDraws()
{
    QByteArray pdfs[2];
    QImage images[2];
    for (int shaper = 0; shaper < 2; ++shaper) {
        QBuffer buffer(&pdfs[shaper]);
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&buffer);
            writer.setResolution(int(kReportDotsPerInch));
            QPainter p(&writer);
            paintSamples(p, shaper);
        }
        images[shaper] = QImage(600, 400, QImage::Format_RGB32);
        images[shaper].fill(Qt::white);
        QPainter p(&images[shaper]);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        p.scale(0.15, 0.15);
        paintSamples(p, shaper);
    }
    const QList<QByteArray> layout = contentStreams(pdfs[0]), shaped = contentStreams(pdfs[1]);
    QVERIFY(!layout.isEmpty() && layout.front().contains(" Tj"));
    QCOMPARE(shaped, layout);
    QImage blank(600, 400, QImage::Format_RGB32);
    blank.fill(Qt::white);
    QVERIFY(images[0] != blank);
    QVERIFY(images[0] == images[1]);
}

QTEST_MAIN(TestReportTextShaper)
#include "tst_reporttextshaper.moc"
