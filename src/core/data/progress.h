#pragma once

#include "base/apperror.h"

#include <QString>

// Long operations (reading a workbook, building a list, laying out a report)
// say how far they are and ask whether the user wants them stopped. The
// window shows it in the form's status area with a cancel button, the
// command-line tool on standard error when that is a terminal.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    // `done` of `total` in the stage named `stage`; a total of 0 is unknown.
    virtual void progress(const QString &stage, qint64 done, qint64 total) = 0;
    virtual bool stopRequested() = 0;
};

// A run the user stopped. Every output is built aside and put in place only
// at its end, so a stopped run has written nothing.
class Cancelled : public AppError {
public:
    Cancelled();
};

// Makes a sink the one the operations of this thread report to, for the
// scope's life.
class ProgressScope {
public:
    explicit ProgressScope(ProgressSink *sink);
    ~ProgressScope();
    ProgressScope(const ProgressScope &) = delete;
    ProgressScope &operator=(const ProgressScope &) = delete;

private:
    ProgressSink *m_previous;
};

namespace progress {

// Starts a stage of `total` steps (0: unknown).
void stage(const QString &name, qint64 total = 0);
// Reports that `done` steps of the stage are done. Cheap enough for every row:
// the sink hears of it a few times a second. Throws Cancelled when the user
// asked to stop.
void step(qint64 done);
// The same for loops that count nothing.
inline void poll() { step(-1); }

} // namespace progress
