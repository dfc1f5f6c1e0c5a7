#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// One subcommand of payroll-cli. Each lives in a file of its own under src/cli/
// and registers itself with a static CliCommandRegistration.
struct CliContext {
    QStringList args;       // the words after the subcommand name
    bool assumeYes = false; // --yes: answer Yes to every question
};

struct CliCommand {
    QString name;
    QString usage;                        // one line, shown by "payroll-cli help"
    bool needsDatabase = false;           // open payroll.db of the program folder first
    std::function<int(CliContext &)> run; // the exit status
    bool long_running = false;            // shows its progress on a terminal and stops cleanly on Ctrl+C
    bool paints = false;                  // draws a report: needs fonts and a graphics platform
};

void registerCliCommand(const CliCommand &command);
const QList<CliCommand> &cliCommands();

struct CliCommandRegistration {
    explicit CliCommandRegistration(const CliCommand &command) { registerCliCommand(command); }
};

// Small helpers for the commands' own options.
// Removes "--name VALUE" from args and returns VALUE (empty when absent); throws
// AppError when the value is missing.
QString takeOption(QStringList &args, const QString &name);
// Removes a "--name" flag and tells whether it was there.
bool takeFlag(QStringList &args, const QString &name);
// Writes a line to standard output / standard error in UTF-8.
void printOut(const QString &line);
void printErr(const QString &line);
// A text as one field of tab-separated output: control characters and the
// backslash escaped, so that no value can forge a column or a line.
QString printable(const QString &text);
// One line of tab-separated output, every field made printable.
void printRow(const QStringList &fields);
