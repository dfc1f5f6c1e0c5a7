/*
 * Builds a fixed-size message dialog, runs it modally and returns a result number. The constructor
 * turns the font's average character size into pixel metrics, measures the text, derives the
 * window size from both, and then places icon, message and buttons at absolute coordinates.
 * addButtons depends on that order, since it reads the window width and m_metrics. Buttons other
 * than help end the dialog through done() with their own result, while reject() ends it with
 * m_cancelResult.
 */
#include "messdlgs.h"

#include "messagelabel.h"
#include "programfonts.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

using namespace Qt::Literals::StringLiterals;

namespace {

// The system's MulDiv: multiply, then divide rounding to the nearest.
int mulDiv(int number, int numerator, int denominator)
{
    // The product is widened so that it cannot overflow an int. Adding half the denominator rounds
    // non-negative values: mulDiv(10, 5, 4) is (50 + 2) / 4 = 13.
    const long long p = static_cast<long long>(number) * numerator;
    return static_cast<int>((p + denominator / 2) / denominator);
}

// The caller must look at the flag before using the result: SP_CustomBase is only a filler,
// returned with *has false for a kind without an icon.
QStyle::StandardPixmap iconOf(TMsgDlgType kind, bool *has)
{
    *has = true;
    switch (kind) {
    case TMsgDlgType::mtWarning:
        return QStyle::SP_MessageBoxWarning;
    case TMsgDlgType::mtError:
        return QStyle::SP_MessageBoxCritical;
    case TMsgDlgType::mtInformation:
        return QStyle::SP_MessageBoxInformation;
    case TMsgDlgType::mtConfirmation:
        return QStyle::SP_MessageBoxQuestion;
    case TMsgDlgType::mtCustom:
        break;
    }
    *has = false;
    return QStyle::SP_CustomBase;
}

QRect screenRect(const QWidget *w)
{
    // Without any screen a nominal rectangle stands in, so the wrap width never becomes zero.
    const QScreen *screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

} // namespace

QFont TMessageForm::messageFont()
{
    return tahoma(8, true);
}

TMessageForm::TMessageForm(const QString &text, TMsgDlgType kind, TMsgDlgButtons buttons, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    // The geometry below is absolute, left to right; only the message reads right to left.
    setLayoutDirection(Qt::LeftToRight);
    // Set before the metrics are taken, since every distance below is derived from this font.
    setFont(tahoma(8));

    // Average character size of the dialog's font, from the 52 Latin letters.
    const QFontMetrics fm(font());
    const QString letters = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"_s;
    const int avgW = fm.horizontalAdvance(letters) / 52;
    const int avgH = fm.height();
    Metrics &m = m_metrics;
    // Horizontal distances are in quarters of the average width, vertical ones in eighths of the
    // height. With avgW 6 and avgH 13 a button is 50 * 6 / 4 = 75 wide and 14 * 13 / 8 = 22.75,
    // rounded to 23, high.
    m.horzMargin = mulDiv(8, avgW, 4);
    m.vertMargin = mulDiv(8, avgH, 8);
    m.horzSpacing = mulDiv(10, avgW, 4);
    m.vertSpacing = mulDiv(10, avgH, 8);
    m.buttonWidth = mulDiv(50, avgW, 4);
    m.buttonHeight = mulDiv(14, avgH, 8);
    m.buttonSpacing = mulDiv(4, avgW, 4);

    // The text is measured as the label lays it out, wrapped at half the
    // screen width, so that the label never re-wraps it differently.
    const QRect screen = screenRect(this);
    m.textSize = MessageLabel::measure(messageFont(), text, screen.width() / 2);
    bool hasIcon = false;
    const QStyle::StandardPixmap icon = iconOf(kind, &hasIcon);
    m.iconTextSize = m.textSize;
    if (hasIcon) {
        // The icon takes 32 pixels and a gap beside the text, and a one-line message still leaves
        // it its full height.
        m.iconTextSize.rwidth() += 32 + m.horzSpacing;
        m.iconTextSize.setHeight(qMax(m.iconTextSize.height(), 32));
    }

    int count = 0;
    // Counted over the same table that addButtons walks, so the group width fits the buttons
    // really created. Three buttons of 75 with gaps of 6 take 3 * 75 + 2 * 6 = 237; none takes 0
    // rather than a negative gap.
    for (const auto &b : MessageTexts::buttons())
        count += (buttons & b.button) ? 1 : 0;
    m.buttonGroupWidth = count ? count * m.buttonWidth + (count - 1) * m.buttonSpacing : 0;

    const int clientWidth = qMax(m.iconTextSize.width(), m.buttonGroupWidth) + 2 * m.horzMargin;
    const int clientHeight = m.iconTextSize.height() + m.buttonHeight + m.vertSpacing + 2 * m.vertMargin;
    setFixedSize(clientWidth, clientHeight);
    move(screen.x() + screen.width() / 2 - clientWidth / 2, screen.y() + screen.height() / 2 - clientHeight / 2);

    setWindowTitle(kind == TMsgDlgType::mtCustom ? QApplication::applicationDisplayName()
                                                 : MessageTexts::kindTitle(kind));

    if (hasIcon) {
        auto *image = new QLabel(this);
        image->setObjectName(u"Image"_s);
        image->setPixmap(style()->standardIcon(icon, nullptr, this).pixmap(32, 32));
        image->setGeometry(m.horzMargin, m.vertMargin, 32, 32);
    }

    auto *message = new MessageLabel(text, this);
    message->setObjectName(u"Message"_s);
    // Must be the font the text was measured in, or the lines would break elsewhere.
    message->setFont(messageFont());
    message->setAttribute(Qt::WA_TranslucentBackground);
    // The difference of the widths is the icon plus its gap, or 0 without an icon. Text is drawn
    // from the top, so the extra height stays empty below it.
    message->setGeometry(m.iconTextSize.width() - m.textSize.width() + m.horzMargin, m.vertMargin, m.textSize.width(),
                         2 * m.textSize.height());

    addButtons(buttons, m.iconTextSize.height() + m.vertMargin + m.vertSpacing);
}

void TMessageForm::addButtons(TMsgDlgButtons buttons, int top)
{
    const int defaultResult = MessageTexts::defaultButtonResult(buttons);
    const int cancelResult = MessageTexts::cancelButtonResult(buttons);
    // Closing a question without a button is its No (or Cancel), never its Yes.
    if (cancelResult != mrNone)
        m_cancelResult = cancelResult;
    // The group is centred as a whole; x then moves on only for buttons that are in the set.
    int x = (width() - m_metrics.buttonGroupWidth) / 2;
    // Table order is the order on the screen, left to right, whatever the
    // direction of the text.
    for (const auto &b : MessageTexts::buttons()) {
        if (!(buttons & b.button))
            continue;
        auto *button = new QPushButton(b.caption, this);
        button->setObjectName(QString::fromLatin1(b.componentName));
        button->setGeometry(x, top, m_metrics.buttonWidth, m_metrics.buttonHeight);
        x += m_metrics.buttonWidth + m_metrics.buttonSpacing;
        if (b.result == defaultResult) {
            button->setDefault(true);
            button->setFocus();
        }
        if (b.result == cancelResult)
            m_cancelButton = button;
        if (b.button == mbHelp) {
            // No help file ships with the program: the help button closes nothing.
            button->setAutoDefault(false);
            continue;
        }
        // A copy for the lambda, which runs long after this loop has ended.
        const int result = b.result;
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    }
}

void TMessageForm::keyPressEvent(QKeyEvent *event)
{
    // Handled before QDialog sees the key, because its own Esc handling would call reject() and
    // close a dialog that has no cancel button.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (m_cancelButton)
            m_cancelButton->click();
        return; // without a cancel button Esc does nothing
    }
    QDialog::keyPressEvent(event);
}

void TMessageForm::reject()
{
    // QDialog's close event arrives here too. The base version would answer with QDialog::Rejected
    // instead of one of the module's result numbers.
    done(m_cancelResult);
}

int execMessageDialog(const QString &text, TMsgDlgType kind, TMsgDlgButtons buttons, int helpContext)
{
    TMessageForm form(text, kind, buttons, QApplication::activeWindow());
    form.HelpContext = helpContext;
    return form.exec();
}
