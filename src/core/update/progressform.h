#pragma once

#include <QString>
#include <QtGlobal>

// What a download reports to and asks of its progress window (TfrmProgress in
// the program). The core only sees this interface.
class ProgressForm {
public:
    virtual ~ProgressForm() = default;
    // Shows the window on top of the others: the description, the first
    // counter's text and the bar from 0 to `maximum`.
    virtual void startDownload(const QString &description, const QString &sizeText, qint64 maximum) = 0;
    virtual void setSpeedText(const QString &text) = 0;
    virtual void setPosition(qint64 position) = 0;
    // True once the user has confirmed the cancel.
    virtual bool terminated() const = 0;
    // Whole seconds from the window's showing to its last timer tick.
    virtual qint64 elapsedSeconds() const = 0;
};

// The texts of the two counters: the file's size, and the speed with what has
// arrived so far (the plain bytes per second while that is 1024 or less).
QString downloadSizeText(qint64 length);
QString downloadSpeedText(qint64 total, qint64 elapsedSeconds);
