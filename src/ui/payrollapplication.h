#pragma once

#include <QApplication>
#include <functional>

// The program's application object. Running out of memory anywhere in an event
// handler or in the start-up ends the program with a Persian message and a
// failure status, rather than aborting it without a word.
class PayrollApplication : public QApplication {
    Q_OBJECT
public:
    PayrollApplication(int &argc, char **argv);

    // Runs the body (the start-up and the event loop) and returns its status;
    // out of memory: the message, then EXIT_FAILURE.
    static int runGuarded(const std::function<int()> &body);

    bool notify(QObject *receiver, QEvent *event) override;
};

// The message for running out of memory.
QString outOfMemoryText();

// Tells the user that memory ran out: in the program's message dialog when a
// window can be shown, else on standard error. Returns EXIT_FAILURE.
int reportOutOfMemory();
