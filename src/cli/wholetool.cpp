#include "wholetool.h"

#include "command.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <unistd.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

// The command word: the first argument that is not one of the tool's own options.
QString commandName(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == u"--program-folder"_s)
            ++i; // its value
        else if (arg != u"--yes"_s)
            return arg;
    }
    return {};
}

QString wholeToolPath(int argc, char *argv[])
{
#ifdef Q_OS_WIN
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    std::wstring path(32768, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    const QString own = QString::fromWCharArray(path.data(), int(n));
    return QFileInfo(own).absolutePath() + u"/payroll-cli-full.exe"_s;
#else
    const QCoreApplication app(argc, argv);
    return QCoreApplication::applicationDirPath() + u"/payroll-cli-full"_s;
#endif
}

} // namespace

bool needsWholeTool(int argc, char *argv[])
{
    const QString name = commandName(argc, argv);
    const CliCommand *own = nullptr;
    for (const CliCommand &c : cliCommands()) {
        if (c.name == name)
            own = &c;
    }
    if (!own)
        return true; // a drawing command, the usage of every command, or a word no command has
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == u"--pdf"_s || arg == u"--letter-pdf"_s)
            return true;
    }
    return false;
}

int runWholeTool(int argc, char *argv[])
{
    const QString path = wholeToolPath(argc, argv);
#ifdef Q_OS_WIN
    // The rest of this process's own command line, as it was typed: Windows
    // hands a program one string, and rebuilding it from argv could change
    // what the quotes meant.
    const wchar_t *line = GetCommandLineW();
    bool quoted = false;
    while (*line && (quoted || (*line != L' ' && *line != L'\t'))) {
        if (*line == L'"')
            quoted = !quoted;
        ++line;
    }
    std::wstring command = L"\"" + QDir::toNativeSeparators(path).toStdWString() + L"\"" + line;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // Ctrl+C reaches every process of the console; the whole tool stops on it
    // and its status is the one to end with.
    SetConsoleCtrlHandler(nullptr, TRUE);
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        printErr(u"اجراي "_s + QDir::toNativeSeparators(path) + u" ممکن نشد: "_s +
                 qt_error_string(int(GetLastError())));
        return 1;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return int(status);
#else
    const QByteArray file = QFile::encodeName(path);
    execv(file.constData(), argv);
    printErr(u"اجراي "_s + path + u" ممکن نشد: "_s + QString::fromLocal8Bit(std::strerror(errno)));
    return 1;
#endif
}
