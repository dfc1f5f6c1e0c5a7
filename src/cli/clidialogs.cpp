#include "clidialogs.h"

#include "cliinput.h"
#include "command.h"

using namespace Qt::Literals::StringLiterals;

bool CliDialogs::ask(const QString &text)
{
    if (assumeYes) {
        printErr(text + u" [بلی]"_s);
        return true;
    }
    if (!isInteractive()) {
        printErr(text + u" [خیر]"_s);
        return false;
    }
    printErr(text + u" (y/n)"_s);
    const QString answer = QString::fromStdString(readTerminalLine(true)).trimmed().toLower();
    return answer == u"y"_s || answer == u"yes"_s || answer == u"بلی"_s || answer == u"بله"_s;
}

int CliDialogs::messageDialog(const QString &text, TMsgDlgType, TMsgDlgButtons buttons, int)
{
    if ((buttons & mbYes) && (buttons & mbNo))
        return ask(text) ? mrYes : mrNo;
    printErr(text);
    const int result = MessageTexts::defaultButtonResult(buttons);
    return result ? result : mrOk;
}

void CliDialogs::plainMessage(const QString &text)
{
    printErr(text);
}

bool CliDialogs::plainConfirm(const QString &text)
{
    return ask(text);
}

QString CliDialogs::openFileName(const QString &, const QString &)
{
    return {};
}
QString CliDialogs::saveFileName(const QString &, const QString &)
{
    return {};
}
QString CliDialogs::folderName(const QString &)
{
    return {};
}

QString CliDialogs::password(const QString &prompt)
{
    if (!isInteractive())
        return {};
    printErr(prompt);
    return QString::fromStdString(readTerminalLine(false));
}
