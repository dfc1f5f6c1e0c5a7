#pragma once

#include <QEvent>
#include <QString>
#include <QWidget>
#include <functional>

// The key-name message: the main window tells a task form that a key such as
// "f5" applies to it. Sent synchronously; the form answers in MessageReceiver.
class KeyNameEvent : public QEvent {
public:
    static constexpr int messageNumber = 0x1492;
    static QEvent::Type eventType() { return QEvent::Type(QEvent::User + messageNumber); }

    explicit KeyNameEvent(const QString &keyName) : QEvent(eventType()), m_keyName(keyName) {}
    const QString &keyName() const { return m_keyName; }

private:
    QString m_keyName;
};

// A form that lives in a tab page of the main window. Its object name is its
// form name (the tab page takes its name from it), its window title its caption.
class TaskForm : public QWidget {
    Q_OBJECT
public:
    explicit TaskForm(QWidget *parent = nullptr);

    // Told apart where one form class serves two tasks ("list", "fish").
    QString kind;

    // Answers the key-name message; the default does nothing.
    virtual void MessageReceiver(const QString &keyName);
    // Asked before the form closes; false keeps it open.
    virtual bool CloseQuery() { return true; }

    // Closing from inside the form (its exit button): asks CloseQuery and then
    // hands the form to its close handler, which frees it with its tab.
    bool Close();
    std::function<void(TaskForm *)> OnClose;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // The form's opening steps, run when it is first shown.
    virtual void FormShow() {}

private:
    bool m_shown = false;
};
