#include "data/platform.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <QProcess>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace platform {

#ifdef _WIN32
void activateKeyboardLayout(quint32 layout)
{
    ActivateKeyboardLayout(reinterpret_cast<HKL>(static_cast<quintptr>(layout)), 0);
}

quint32 currentKeyboardLayout()
{
    return static_cast<quint32>(reinterpret_cast<quintptr>(GetKeyboardLayout(0)));
}

bool isWindows() { return true; }

bool run_hidden(const QString &script)
{
    std::wstring commandLine = L"cmd.exe /c \"\"" + QDir::toNativeSeparators(script).toStdWString() + L"\"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW | IDLE_PRIORITY_CLASS,
                        nullptr, nullptr, &si, &pi))
        return false;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return true;
}
#else
namespace {
quint32 g_layout = 0x04090409;
}

void activateKeyboardLayout(quint32 layout) { g_layout = layout; }

quint32 currentKeyboardLayout() { return g_layout; }

bool isWindows() { return false; }

bool run_hidden(const QString &script)
{
    // nice keeps the copies at idle priority, as the batch file gets on Windows.
    return QProcess::startDetached(u"/usr/bin/nice"_s, {u"-n"_s, u"19"_s, u"/bin/sh"_s, QDir(script).absolutePath()});
}
#endif

void keepFreedMemory(int bytes)
{
#ifdef __GLIBC__
    mallopt(M_TRIM_THRESHOLD, bytes);
    mallopt(M_TOP_PAD, bytes / 4);
    mallopt(M_MMAP_THRESHOLD, bytes);
#else
    Q_UNUSED(bytes);
#endif
}

} // namespace platform
