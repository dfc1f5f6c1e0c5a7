#include "cliinput.h"

#include "data/apperror.h"
#include "data/messages.h"
#include "sheets/sheeterrors.h"
#include "sheets/workbookreader.h"

#include <QFile>
#include <cstdio>

#include <iostream>
#include <string>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <termios.h>
#include <unistd.h>
#endif

using namespace Qt::Literals::StringLiterals;

bool isInteractive()
{
    return isatty(fileno(stdin)) && isatty(fileno(stderr));
}

std::string readTerminalLine(bool echo)
{
    std::string line;
#ifndef _WIN32
    termios old{};
    const bool hide = !echo && tcgetattr(fileno(stdin), &old) == 0;
    if (hide) {
        termios quiet = old;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(fileno(stdin), TCSANOW, &quiet);
    }
    std::getline(std::cin, line);
    if (hide) {
        tcsetattr(fileno(stdin), TCSANOW, &old);
        std::fputc('\n', stderr);
    }
#else
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    const bool hide = !echo && GetConsoleMode(in, &mode);
    if (hide)
        SetConsoleMode(in, mode & ~DWORD(ENABLE_ECHO_INPUT));
    std::getline(std::cin, line);
    if (hide) {
        SetConsoleMode(in, mode);
        std::fputc('\n', stderr);
    }
#endif
    return line;
}

QString workbookPassword(const QString &passwordFile)
{
    if (!passwordFile.isEmpty()) {
        QFile f(passwordFile);
        if (!f.open(QIODevice::ReadOnly))
            throw AppError(u"فايل پسورد خوانده نمي شود : "_s + passwordFile);
        QString line = QString::fromUtf8(f.readLine());
        while (line.endsWith(u'\n') || line.endsWith(u'\r'))
            line.chop(1);
        return line;
    }
    return qEnvironmentVariable("PAYROLL_EXCEL_PASSWORD");
}

QString promptPasswordIfNeeded(const QString &workbook, const QString &password)
{
    if (!password.isEmpty() || !isInteractive() || !dialogProvider())
        return password;
    try {
        openWorkbook(workbook, QString());
        return password;
    } catch (const AppError &e) {
        if (e.message() != sheeterrors::wrongPassword().message())
            return password;
    }
    return dialogProvider()->password(u"پسورد فایل اکسل :"_s);
}
