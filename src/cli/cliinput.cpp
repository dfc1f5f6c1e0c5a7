#include "cliinput.h"

#include "command.h"

#include "base/apperror.h"
#include "data/messages.h"
#include "data/sitestore.h"
#include "data/tdm.h"
#include "sheets/sheeterrors.h"
#include "sheets/workbookreader.h"

#include <QFile>
#include <QFileInfo>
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

bool standardErrorIsTerminal()
{
    return isatty(fileno(stderr));
}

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

namespace {

// An Excel password has at most 255 characters; a first line longer than
// this is not a password file.
constexpr qint64 maxPasswordFileBytes = 4096;

// Only a regular file is read, and only its first few kilobytes: a folder, a
// device such as /dev/zero or a pipe given by mistake would fail, read
// forever or block.
QString passwordFileLine(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        throw AppError(u"فایل پسورد یک پوشه یا دستگاه است، نه فایل: "_s + pathForMessage(path));
    QFile f(path);
    if (!info.exists() || !f.open(QIODevice::ReadOnly) || f.isSequential())
        throw AppError(u"فایل پسورد خوانده نمی‌شود: "_s + pathForMessage(path));
    const QByteArray head = f.read(maxPasswordFileBytes + 1);
    qsizetype end = head.indexOf('\n');
    if (end < 0 && head.size() > maxPasswordFileBytes)
        throw AppError(u"خط نخست فایل پسورد از "_s + QString::number(maxPasswordFileBytes) + u" بایت بلندتر است: "_s +
                       pathForMessage(path));
    QString line = QString::fromUtf8(end < 0 ? head : head.left(end));
    while (line.endsWith(u'\r'))
        line.chop(1);
    return line;
}

} // namespace

QString workbookPassword(const QString &passwordFile)
{
    if (!passwordFile.isEmpty())
        return passwordFileLine(passwordFile);
    return qEnvironmentVariable("PAYROLL_EXCEL_PASSWORD");
}

std::unique_ptr<WorkbookReader> probeWorkbookPassword(const QString &workbook, QString &typed)
{
    try {
        return openWorkbook(workbook, QString());
    } catch (const sheeterrors::WrongPassword &) {
        typed = dialogProvider() ? dialogProvider()->password(u"پسورد فایل اکسل :"_s) : QString();
        return nullptr;
    }
}

QString promptPasswordIfNeeded(const QString &workbook, const QString &password)
{
    if (!password.isEmpty() || !isInteractive() || !dialogProvider())
        return password;
    QString typed;
    try {
        probeWorkbookPassword(workbook, typed);
    } catch (const AppError &) {
        // A workbook that cannot be read is reported by the reading itself.
    }
    return typed;
}

QString wholeNumberOption(const QString &text, const QString &option)
{
    const QString t = latinDigits(text).trimmed();
    bool whole = false;
    if (t.toLongLong(&whole) < 0 || !whole)
        throw AppError(u"مقدار "_s + option + u" بايد عدد باشد : "_s + quotedValue(text));
    return t;
}

QString takeSiteCodes(QStringList &args)
{
    const QString sites = takeOption(args, u"--site"_s);
    if (sites.trimmed().isEmpty())
        throw AppError(u"کارگاه بايد انتخاب شود"_s + u" (--site)"_s);
    SiteStore store(DM());
    for (const QString &part : latinDigits(sites).split(u',')) {
        if (!store.exists(part.trimmed()))
            throw AppError(u"کد کارگاه وجود ندارد ، از ليست انتخاب کنيد"_s + u" (--site "_s + quotedValue(part) + u')');
    }
    return sites;
}
