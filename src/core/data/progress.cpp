#include "data/progress.h"

#include <chrono>

using namespace Qt::Literals::StringLiterals;

namespace {

struct State {
    ProgressSink *sink = nullptr;
    QString stage;
    qint64 total = 0;
    qint64 done = 0;
    std::chrono::steady_clock::time_point next{};
};

thread_local State t_state;

// The sink hears of progress at most this often; the window repaints and the
// cancel button is read at the same pace.
constexpr std::chrono::milliseconds kInterval(100);

void report(State &s)
{
    s.next = std::chrono::steady_clock::now() + kInterval;
    s.sink->progress(s.stage, s.done, s.total);
    if (s.sink->stopRequested())
        throw Cancelled();
}

} // namespace

Cancelled::Cancelled() : AppError(u"عمليات به درخواست شما متوقف شد ، فايلي نوشته نشد"_s) {}

ProgressScope::ProgressScope(ProgressSink *sink) : m_previous(t_state.sink)
{
    t_state.sink = sink;
}

ProgressScope::~ProgressScope()
{
    t_state.sink = m_previous;
}

namespace progress {

void stage(const QString &name, qint64 total)
{
    State &s = t_state;
    if (!s.sink)
        return;
    s.stage = name;
    s.total = total;
    s.done = 0;
    report(s);
}

void step(qint64 done)
{
    State &s = t_state;
    if (!s.sink)
        return;
    if (done >= 0)
        s.done = done;
    if (std::chrono::steady_clock::now() >= s.next)
        report(s);
}

} // namespace progress
