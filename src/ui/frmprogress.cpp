/*
 * Shows a running operation with its description, counters, bar and elapsed time, and lets the
 * user ask to cancel. Cancelling only sets m_terminated after a confirmation; nothing here stops
 * the work or closes the window. Each show resets that flag and the clock, and startDownload must
 * come before setPosition because it sets the bar's scale.
 */
#include "frmprogress.h"

#include "data/messages.h"
#include "programfonts.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <limits>

using namespace Qt::Literals::StringLiterals;

TfrmProgress::TfrmProgress(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(u"frmProgress"_s);
    setWindowTitle(u"عمليات در حال انجام"_s);
    setLayoutDirection(Qt::RightToLeft);
    setFont(tahoma(8));
    setFixedSize(405, 149);

    lblDescription = label(u"lblDescription"_s, u"شرح عمليات"_s, 8, false);
    lblDescription->setFont(tahoma(8, true));
    lblCounter1 = label(u"lblCounter1"_s, u"شمارنده"_s, 32, false);
    lblCounter2 = label(u"lblCounter2"_s, u"شمارنده"_s, 52, true);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(u"ProgressBar1"_s);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setGeometry(6, 76, 393, 17);

    lblTime = label(u"lblTime"_s, u"زمان سپري شده"_s, 124, true);
    // Replaces the full-width geometry that label() gave it.
    lblTime->setGeometry(8, 124, 200, 16);

    cxButton1 = new QPushButton(u"قطع عمليات"_s, this);
    cxButton1->setObjectName(u"cxButton1"_s);
    cxButton1->setFixedSize(75, 25);
    cxButton1->move(0, 99);
    connect(cxButton1, &QPushButton::clicked, this, &TfrmProgress::cxButton1Click);

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TfrmProgress::Timer1Timer);

    // Subtracting the window's own centre gives its top left corner: on a 1920 by 1080 screen,
    // (959, 539) less (202, 74) is (757, 465).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

QLabel *TfrmProgress::label(const QString &name, const QString &text, int top, bool leftToRight)
{
    auto *l = new QLabel(text, this);
    l->setObjectName(name);
    l->setGeometry(8, top, 389, 16);
    if (leftToRight) {
        l->setLayoutDirection(Qt::LeftToRight);
        l->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
    } else {
        l->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    }
    return l;
}

void TfrmProgress::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

// The window has no close icon; Esc or the system's close leads to the same
// question as the cancel button.
void TfrmProgress::closeEvent(QCloseEvent *event)
{
    // The close is refused whatever the answer is; a yes only raises the flag.
    event->ignore();
    cxButton1Click();
}

void TfrmProgress::FormShow()
{
    cxButton1->move((width() - cxButton1->width()) / 2, cxButton1->y());
    m_terminated = false;
    Timer1->start();
    ft = et = QTime::currentTime();
}

void TfrmProgress::Timer1Timer()
{
    et = QTime::currentTime();
    const int s = ft.secsTo(et);
    // Hours, minutes and seconds: 3725 seconds give 1, 2 and 5.
    lblTime->setText(u"%1 %2 %3"_s.arg(s / 3600).arg(s / 60 % 60).arg(s % 60));
}

void TfrmProgress::cxButton1Click()
{
    // A no leaves the flag alone, so an earlier yes stands until the next show.
    if (MessageDialog(u"آيا مطمئن هستيد؟"_s, TMsgDlgType::mtConfirmation, mbYesNo, 0) == mrYes)
        m_terminated = true;
}

void TfrmProgress::startDownload(const QString &description, const QString &sizeText, qint64 maximum)
{
    // Changing a flag hides a visible window, hence the show() at the end.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // The bar counts in int, so larger sizes are scaled down: 5,000,000,000 gives a scale of 3 and
    // a maximum of 1,666,666,666. Sizes below the int limit keep a scale of 1, and the added 1
    // rules out a division by zero. A size of 0 leaves the bar's range empty, which Qt draws as a
    // busy indicator.
    m_scale = maximum / std::numeric_limits<int>::max() + 1;
    ProgressBar1->setMaximum(int(maximum / m_scale));
    ProgressBar1->setValue(0);
    lblDescription->setText(description);
    lblCounter1->setText(sizeText);
    show();
    raise();
}

void TfrmProgress::setSpeedText(const QString &text)
{
    lblCounter2->setText(text);
}

void TfrmProgress::setPosition(qint64 position)
{
    // Divided by the same scale as the maximum, so that position and range stay in step.
    ProgressBar1->setValue(int(position / m_scale));
}
