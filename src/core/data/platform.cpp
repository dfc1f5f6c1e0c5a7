/*
 * Wraps the system calls that differ between Windows and the other systems, with one body per
 * system chosen when compiling. The functions work independently of each other; the one state kept
 * here is the remembered keyboard layout outside Windows. Failures come back as false, without the
 * system's error code.
 */
#include "data/platform.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <QProcess>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <QDir>
#include <QFile>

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

bool isWindows()
{
    return true;
}

// True means that the interpreter was started; the script's own outcome is not waited for.
bool run_hidden(const QString &script)
{
    // The interpreter by its full path: a cmd.exe in the current folder or on
    // the search path must never be the one that runs the update.
    wchar_t system[MAX_PATH];
    const UINT length = GetSystemDirectoryW(system, MAX_PATH);
    // The call gives 0 on failure and the needed size when the buffer is too short, so both ends
    // are tested.
    if (length == 0 || length >= MAX_PATH)
        return false;
    const std::wstring interpreter = std::wstring(system, length) + L"\\cmd.exe";
    std::wstring commandLine =
        L"\"" + interpreter + L"\" /c \"\"" + QDir::toNativeSeparators(script).toStdWString() + L"\"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(interpreter.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                        CREATE_NO_WINDOW | IDLE_PRIORITY_CLASS, nullptr, nullptr, &si, &pi))
        return false;
    // Closing the handles gives up our hold on the process but does not end it.
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return true;
}
#else
namespace {
// One value for the whole process, not one per thread as on Windows.
quint32 g_layout = 0x04090409;
}

void activateKeyboardLayout(quint32 layout)
{
    g_layout = layout;
}

quint32 currentKeyboardLayout()
{
    return g_layout;
}

bool isWindows()
{
    return false;
}

bool run_hidden(const QString &script)
{
    // nice keeps the copies at idle priority, as the batch file gets on Windows.
    return QProcess::startDetached(u"/usr/bin/nice"_s, {u"-n"_s, u"19"_s, u"/bin/sh"_s, QDir(script).absolutePath()});
}
#endif

#ifdef _WIN32
bool syncFile(const QString &path)
{
    // FlushFileBuffers needs a handle with write access, though nothing is written. OPEN_EXISTING
    // makes a missing file fail instead of creating it.
    HANDLE h = CreateFileW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(path).utf16()), GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    const bool ok = FlushFileBuffers(h);
    CloseHandle(h);
    return ok;
}

bool syncFolder(const QString &)
{
    return true;
}

bool isSpecialFile(const QString &path)
{
    const DWORD attributes = GetFileAttributesW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(path).utf16()));
    // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing file would
    // pass for a device.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DEVICE);
}
#else
namespace {
bool syncPath(const QString &path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}
} // namespace

bool syncFile(const QString &path)
{
    return syncPath(path, O_RDONLY);
}

bool syncFolder(const QString &path)
{
    // O_DIRECTORY makes the open fail when the path is not a folder.
    return syncPath(path, O_RDONLY | O_DIRECTORY);
}

bool isSpecialFile(const QString &path)
{
    // stat follows symbolic links, so a link to a device counts as one. A missing name gives
    // false.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) || S_ISSOCK(st.st_mode);
}
#endif

void keepFreedMemory(int bytes)
{
#ifdef __GLIBC__
    // The thresholds work together: blocks below `bytes` come from the heap instead of their own
    // mapping, which would be unmapped on free, and the heap top is trimmed only beyond `bytes`.
    // With 16 MiB the heap also grows by an extra 4 MiB at a time.
    mallopt(M_TRIM_THRESHOLD, bytes);
    mallopt(M_TOP_PAD, bytes / 4);
    mallopt(M_MMAP_THRESHOLD, bytes);
#else
    Q_UNUSED(bytes);
#endif
}

} // namespace platform
