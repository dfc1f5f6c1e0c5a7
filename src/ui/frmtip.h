#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;

// The tip of the day: a non-modal window that stays on top and shows one tip
// after another, never the same one twice in a row.
class TfrmTip : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTip(QWidget *parent = nullptr);

    int lastId() const { return m_id; }
    // "نمايش در شروع": whether the tip opens at the next start, kept as it is clicked.
    QCheckBox *chkShowAtStart = nullptr;
    QString tipText() const;
    // Loads a tip other than the one shown last.
    void load_tip();

signals:
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *m_message = nullptr;
    int m_id = 0;
};
