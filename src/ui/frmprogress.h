#pragma once

#include "update/progressform.h"

#include <QDialog>
#include <QTime>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// The progress window of a download: what is done, the file's size, the
// speed, a bar, the time elapsed, and a cancel button that asks first.
class TfrmProgress : public QDialog, public ProgressForm {
    Q_OBJECT
public:
    explicit TfrmProgress(QWidget *parent = nullptr);

    void startDownload(const QString &description, const QString &sizeText, qint64 maximum) override;
    void setSpeedText(const QString &text) override;
    void setPosition(qint64 position) override;
    bool terminated() const override { return m_terminated; }
    qint64 elapsedSeconds() const override { return ft.secsTo(et); }

    QLabel *lblDescription = nullptr;
    QLabel *lblCounter1 = nullptr;
    QLabel *lblCounter2 = nullptr;
    QLabel *lblTime = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *cxButton1 = nullptr;
    QTimer *Timer1 = nullptr;

    // The time of day the window was shown, and of its last timer tick.
    QTime ft, et;

    void FormShow();
    void Timer1Timer();
    void cxButton1Click();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *label(const QString &name, const QString &text, int top, bool leftToRight);

    bool m_terminated = false;
    qint64 m_scale = 1; // the bar counts in steps of this many bytes when the file passes its range
};
