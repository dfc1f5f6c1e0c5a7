/*
 * Rewrites one status line on standard error and turns Ctrl+C into a flag that stopRequested()
 * reports. The constructor clears the flag and installs the handler; the destructor puts the
 * previous handler back and blanks the line.
 */
#include "terminalprogress.h"

#include "cliinput.h"

#include <algorithm>
#include <csignal>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

extern "C" void onInterrupt(int)
{
    g_interrupted = 1;
    std::signal(SIGINT, SIG_DFL); // a second Ctrl+C ends the program at once
}

void writeErr(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

} // namespace

TerminalProgress::TerminalProgress() : m_terminal(standardErrorIsTerminal())
{
    g_interrupted = 0;
    m_previous = std::signal(SIGINT, onInterrupt);
}

TerminalProgress::~TerminalProgress()
{
    std::signal(SIGINT, m_previous == SIG_ERR ? SIG_DFL : m_previous);
    if (m_shown > 0)
        writeErr(u"\r"_s + QString(m_shown, u' ') + u"\r"_s);
}

void TerminalProgress::progress(const QString &stage, qint64 done, qint64 total)
{
    if (!m_terminal)
        return;
    QString line = stage;
    if (total > 0)
        line += u" %1%"_s.arg(std::clamp<qint64>(done * 100 / total, 0, 100));
    else if (done > 0)
        line += u" "_s + QString::number(done);
    // Measured before padding, so m_shown counts the visible text. After "Reading 100%" (12
    // characters), "Save 5%" (7) gets 5 blanks to cover the old tail.
    const qsizetype width = line.size();
    if (width < m_shown)
        line += QString(m_shown - width, u' '); // the rest of a longer line before
    m_shown = width;
    writeErr(u"\r"_s + line);
}

bool TerminalProgress::stopRequested()
{
    return g_interrupted != 0;
}
