// payroll-cli: the command-line tool over the program's core, for offices that
// run many workshops each month and for testing end to end.

#include "base/apperror.h"
#include "clidialogs.h"
#include "command.h"
#include "data/startup.h"
#include "data/tdm.h"
#include "terminalprogress.h"
#include "wholetool.h"

#include <QCoreApplication>
#ifndef PAYROLL_CLI_FRONT
#include <QGuiApplication>
#endif
#include <memory>
#include <new>

using namespace Qt::Literals::StringLiterals;

namespace {

// The usage on standard output when asked for, on standard error after a mistake.
void usage(void (*print)(const QString &))
{
    print(u"usage: payroll-cli [--program-folder DIR] COMMAND [ARGS...]"_s);
    for (const CliCommand &c : cliCommands())
        print(u"  "_s + c.usage);
}

int runCommand(const CliCommand &command, CliContext &context, TDM &dm)
{
    if (context.args.contains(u"--help"_s)) {
        printOut(u"usage: payroll-cli [--program-folder DIR] "_s + command.usage);
        return 0;
    }
    if (command.needsDatabase) {
        // The same data steps as the program's start: an old database is
        // upgraded and a workbook that has gone points at the sample.
        if (!open_database(dm))
            return 1;
        prepare_database(dm);
    }
    if (command.long_running) {
        TerminalProgress terminal;
        ProgressScope scope(&terminal);
        return command.run(context);
    }
    return command.run(context);
}

int run(QStringList args, CliDialogs &dialogs, TDM &dm)
{
    const QString folder = takeOption(args, u"--program-folder"_s);
    if (!folder.isEmpty())
        dm.setProgramFolder(folder);
    dialogs.assumeYes = takeFlag(args, u"--yes"_s);
    if (args.isEmpty()) {
        usage(printErr);
        return 2;
    }
    if (args.first() == u"help"_s || args.first() == u"--help"_s) {
        usage(printOut);
        return 0;
    }
    const QString name = args.takeFirst();
    for (const CliCommand &command : cliCommands()) {
        if (command.name != name)
            continue;
        CliContext context{args, dialogs.assumeYes};
        return runCommand(command, context, dm);
    }
    printErr(u"دستور ناشناخته: "_s + name);
    usage(printErr);
    return 2;
}

#ifdef PAYROLL_CLI_FRONT
// What draws or reaches a server is handed to the whole tool before this.
std::unique_ptr<QCoreApplication> makeApplication(int &argc, char *argv[])
{
    return std::make_unique<QCoreApplication>(argc, argv);
}
#else
// Drawing a report (fonts, text shaping, PDF) needs a graphics application;
// the other commands start without one. A PDF is drawn off screen.
bool paints(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == u"--pdf"_s || arg == u"--letter-pdf"_s)
            return true;
        for (const CliCommand &c : cliCommands()) {
            if (c.paints && c.name == arg)
                return true;
        }
    }
    return false;
}

// Qt says on standard error that it picks a runtime folder of its own when the
// session names none (a service, a cron job, CI); the tool's standard error is
// for its own messages, whose first line callers read.
QtMessageHandler g_qtHandler = nullptr;
void quietRuntimeFolder(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(u"QStandardPaths: XDG_RUNTIME_DIR not set"_s))
        return;
    g_qtHandler(type, context, message);
}

std::unique_ptr<QCoreApplication> makeApplication(int &argc, char *argv[])
{
    if (!paints(argc, argv))
        return std::make_unique<QCoreApplication>(argc, argv);
    g_qtHandler = qInstallMessageHandler(quietRuntimeFolder);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}
#endif

} // namespace

int main(int argc, char *argv[])
{
#ifdef PAYROLL_CLI_FRONT
    if (needsWholeTool(argc, argv))
        return runWholeTool(argc, argv);
#endif
    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv);
    QCoreApplication::setApplicationName(u"payroll-cli"_s);
    QStringList args = QCoreApplication::arguments().mid(1);

    CliDialogs dialogs;
    setDialogProvider(&dialogs);
    auto dm = createDataModule();

    try {
        return run(args, dialogs, *dm);
    } catch (const Cancelled &e) {
        printErr(e.message());
        return 130; // as a program stopped by Ctrl+C
    } catch (const AppError &e) {
        printErr(e.message());
        return 1;
    } catch (const std::bad_alloc &) {
        printErr(u"حافظه کافي نيست ، عمليات متوقف شد"_s);
        return 1;
    }
}
