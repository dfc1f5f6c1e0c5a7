#include "report/reporttextfit.h"

#include "report/reportfonts.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <cmath>

namespace {

// One report dot of slack: the painter's own rounding.
constexpr double kSlack = 1.0;
constexpr double kSizeStep = 0.25; // points

} // namespace

ReportTextFit::ReportTextFit()
{
    static const bool registered = [] {
        registerTahoma();
        return true;
    }();
    Q_UNUSED(registered);
}

QTextOption ReportTextFit::textOption(const ReportItem &item)
{
    QTextOption opt;
    opt.setTextDirection(item.rtl ? Qt::RightToLeft : Qt::LeftToRight);
    // A word wider than the box breaks inside rather than running past it.
    opt.setWrapMode(item.wrap && !keepsOneLine(item) ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    // Positions are visual: without AlignAbsolute a right-to-left text would
    // mirror them. A justified paragraph ends its last line on the side its
    // direction starts from.
    switch (item.align) {
    case ReportHAlign::Left:
        opt.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
        break;
    case ReportHAlign::Center:
        opt.setAlignment(Qt::AlignHCenter);
        break;
    case ReportHAlign::Justify:
        opt.setAlignment(Qt::AlignJustify);
        break;
    default:
        opt.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
        break;
    }
    return opt;
}

double ReportTextFit::wrappedHeight(const ReportItem &item, const QFont &font, const QString &text, double width) const
{
    QTextLayout layout(text, font);
    layout.setTextOption(textOption(item));
    const double gap = item.lineGap * kReportDotsPerMm;
    double height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        height += line.height() + gap;
    }
    layout.endLayout();
    return qMax(0.0, height - gap);
}

ReportTextFitting ReportTextFit::fit(const ReportItem &item, const QString &text)
{
    const double boxWidth = (item.rect.width() - 2 * item.padding) * kReportDotsPerMm;
    if (text.isEmpty())
        return {text};
    if (item.wrap && !keepsOneLine(item))
        return fitWrapped(item, text, boxWidth, item.rect.height() * kReportDotsPerMm);
    return fitLine(item, text, boxWidth);
}

ReportTextFitting ReportTextFit::fitLine(const ReportItem &item, const QString &text, double boxWidth)
{
    if (m_fonts.surelyFits(item, item.font.size, text, boxWidth))
        return {text};
    double natural = m_fonts.width(item, item.font.size, text);
    if (natural <= boxWidth + kSlack)
        return {text};
    if (!keepsOneLine(item)) {
        return {elided(item, text, boxWidth), 0, false, true};
    }
    // A number is never cut: a smaller size, down to a size still readable,
    // else the whole number past the box, where the overflow list names it.
    if (item.font.size <= kReportMinFontSize)
        return {text, 0, true, false};
    double size = std::floor(item.font.size * boxWidth / natural / kSizeStep) * kSizeStep;
    size = qBound(kReportMinFontSize, size, item.font.size - kSizeStep);
    for (;;) {
        natural = m_fonts.width(item, size, text);
        if (natural <= boxWidth + kSlack)
            return {text, size, false, false};
        if (size <= kReportMinFontSize)
            return {text, size, true, false};
        size = qMax(kReportMinFontSize, size - kSizeStep);
    }
}

// The longest start of the text that, with "…", fits on one line.
QString ReportTextFit::elided(const ReportItem &item, const QString &text, double boxWidth)
{
    const QString ellipsis(QChar(0x2026));
    qsizetype low = 0, high = text.size() - 1;
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (m_fonts.width(item, item.font.size, text.left(mid) + ellipsis) <= boxWidth + kSlack)
            low = mid;
        else
            high = mid - 1;
    }
    return text.left(low).trimmed() + ellipsis;
}

// The longest start of the text that, with "…", still fits the box's lines.
ReportTextFitting ReportTextFit::fitWrapped(const ReportItem &item, const QString &text, double boxWidth,
                                            double boxHeight)
{
    // Most names fit on their first line: no need to lay them out.
    if (m_fonts.lineHeight(item, item.font.size) <= boxHeight + kSlack &&
        (m_fonts.surelyFits(item, item.font.size, text, boxWidth) ||
         m_fonts.width(item, item.font.size, text) <= boxWidth + kSlack))
        return {text};
    const QFont &f = m_fonts.font(item, item.font.size);
    if (wrappedHeight(item, f, text, boxWidth) <= boxHeight + kSlack)
        return {text};
    const QString ellipsis(QChar(0x2026));
    qsizetype low = 0, high = text.size() - 1;
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (wrappedHeight(item, f, text.left(mid) + ellipsis, boxWidth) <= boxHeight + kSlack)
            low = mid;
        else
            high = mid - 1;
    }
    return {text.left(low).trimmed() + ellipsis, 0, false, true};
}
