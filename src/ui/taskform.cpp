#include "taskform.h"

#include <QApplication>
#include <QPalette>

TaskForm::TaskForm(QWidget *parent) : QWidget(parent)
{
    // Its own background, not the colour of the frame it is hosted in.
    setAutoFillBackground(true);
    QPalette own = palette();
    own.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
    setPalette(own);
}

void TaskForm::MessageReceiver(const QString &) {}

bool TaskForm::Close()
{
    if (!CloseQuery())
        return false;
    hide();
    if (OnClose)
        OnClose(this);
    return true;
}

void TaskForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

bool TaskForm::event(QEvent *event)
{
    if (event->type() == KeyNameEvent::eventType()) {
        MessageReceiver(static_cast<KeyNameEvent *>(event)->keyName());
        event->accept();
        return true;
    }
    return QWidget::event(event);
}
