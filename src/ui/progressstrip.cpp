/*
 * Lets a form stay responsive while lengthy work runs inside a single call of run(). The strip
 * registers itself as the progress sink and as an event filter on the whole application; each
 * progress() call then updates the bar and pumps the event loop, which is when a cancel click or
 * Esc gets through. Either one only sets m_stop: the work ends when it asks stopRequested() and
 * acts on the answer.
 */
#include "progressstrip.h"

#include "formboxes.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

ProgressStrip::ProgressStrip(QWidget *parent) : QWidget(parent)
{
    lblStage = new QLabel;
    bar = new QProgressBar;
    bar->setTextVisible(true);
    btnCancel = new QPushButton(u"توقف"_s);
    btnCancel->setToolTip(u"عمليات متوقف شود ، فايلي نوشته نمي شود (Esc)"_s);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lblStage);
    layout->addWidget(bar, 1);
    layout->addWidget(btnCancel);
    connect(btnCancel, &QPushButton::clicked, this, [this] { m_stop = true; });
    hide();
}

ProgressStrip::~ProgressStrip()
{
    if (m_running)
        qApp->removeEventFilter(this);
}

bool ProgressStrip::run(const std::function<void()> &work)
{
    // Pumping events inside progress() can lead back here; the nested call leaves before it resets
    // m_stop or the bar of the run under way.
    if (m_running)
        return false;
    m_running = true;
    m_stop = false;
    lblStage->clear();
    bar->setRange(0, 0);
    show();
    qApp->installEventFilter(this);
    // Undoes the setup on each way out, exceptions included. It is declared before `scope`, so the
    // sink is released first and the filter comes off last.
    struct Restore {
        ProgressStrip *strip;
        ~Restore()
        {
            qApp->removeEventFilter(strip);
            strip->hide();
            strip->m_running = false;
        }
    } restore{this};
    ProgressScope scope(this);
    return showingErrors(work);
}

void ProgressStrip::progress(const QString &stage, qint64 done, qint64 total)
{
    lblStage->setText(stage);
    if (total > 0) {
        // The bar counts in thousandths: totals of bytes pass an int's range.
        bar->setRange(0, 1000);
        // 3 of 8 gives 3 * 1000 / 8 = 375; a `done` beyond the total stops at 1000.
        bar->setValue(int(std::clamp<qint64>(done * 1000 / total, 0, 1000)));
    } else {
        // No known total: Qt shows a 0 to 0 range as a busy bar.
        bar->setRange(0, 0);
    }
    emit reported(stage);
    QCoreApplication::processEvents();
}

bool ProgressStrip::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::Close:
        break;
    default:
        return false;
    }
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != window())
        return false; // a question the run asks, in a window of its own
    if (widget == btnCancel)
        return false;
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
        m_stop = true;
    event->ignore(); // a close refused: a close event left accepted would still close
    return true;
}
