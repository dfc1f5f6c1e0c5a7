#pragma once

#include "data/progress.h"

#include <chrono>

// How far a long command is, on standard error when that is a terminal; and
// Ctrl+C asks the command to stop cleanly (a second one ends it at once).
class TerminalProgress : public ProgressSink {
public:
    TerminalProgress();
    ~TerminalProgress() override;
    TerminalProgress(const TerminalProgress &) = delete;
    TerminalProgress &operator=(const TerminalProgress &) = delete;

    void progress(const QString &stage, qint64 done, qint64 total) override;
    bool stopRequested() override;

private:
    bool m_terminal;
    qsizetype m_shown = 0; // characters of the line on the terminal
    void (*m_previous)(int);
};
