#pragma once

#include "data/progress.h"

#include <QWidget>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

// The status area of a task form while a long operation runs: what it is
// doing, a bar, and a cancel button. Hidden when nothing runs.
class ProgressStrip : public QWidget, public ProgressSink {
    Q_OBJECT
public:
    explicit ProgressStrip(QWidget *parent = nullptr);
    ~ProgressStrip() override;

    // Runs `work` with this strip as the sink of the operations it calls.
    // Meanwhile the strip's window takes no input but the cancel button and
    // Esc, so the form cannot be closed or started twice under the run; the
    // questions a run asks (dialogs of their own) are answered as usual. An
    // error the work raises (a stop included) is shown in the message dialog;
    // false then.
    bool run(const std::function<void()> &work);
    bool running() const { return m_running; }

    void progress(const QString &stage, qint64 done, qint64 total) override;
    bool stopRequested() override { return m_stop; }

    QLabel *lblStage = nullptr;
    QProgressBar *bar = nullptr;
    QPushButton *btnCancel = nullptr;

signals:
    // Each time the strip shows progress (the tests stop a run from here).
    void reported(const QString &stage);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_running = false;
    bool m_stop = false;
};
