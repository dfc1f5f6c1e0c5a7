#pragma once

#include "data/messages.h"

#include <QDialog>
#include <QFont>

class QPushButton;

// The program's own message dialog (module MessDlgs): built at run time, with
// Persian titles and captions, the message read right to left in Tahoma 8 bold.
class TMessageForm : public QDialog {
    Q_OBJECT
public:
    // Builds the dialog for the text, kind and button set; not shown yet.
    TMessageForm(const QString &text, TMsgDlgType kind, TMsgDlgButtons buttons, QWidget *parent = nullptr);

    int HelpContext = 0;

    // The sizes the layout is measured from (kept for the checks of the layout).
    struct Metrics {
        int horzMargin, vertMargin, horzSpacing, vertSpacing;
        int buttonWidth, buttonHeight, buttonSpacing;
        QSize textSize;     // the measured message rectangle
        QSize iconTextSize; // icon and text together
        int buttonGroupWidth;
    };
    const Metrics &metrics() const { return m_metrics; }

    // The message font of the module: Tahoma, 8 points, bold.
    static QFont messageFont();

protected:
    void keyPressEvent(QKeyEvent *event) override;

public slots:
    // The window's close box answers Cancel.
    void reject() override;

private:
    void addButtons(TMsgDlgButtons buttons, int top);
    QPushButton *m_cancelButton = nullptr;
    int m_cancelResult = mrCancel; // what Esc, the title bar's X and Alt+F4 answer
    Metrics m_metrics{};
};

// Shows the dialog modally and returns the result number of the button that closed it.
int execMessageDialog(const QString &text, TMsgDlgType kind, TMsgDlgButtons buttons, int helpContext = 0);
