#pragma once

#include <QString>
#include <memory>
#include <string>

class WorkbookReader;

// True when standard input and standard error are a terminal.
bool isInteractive();
// Whether standard error is a terminal (progress is shown there only then).
bool standardErrorIsTerminal();

// One line from the terminal; without echo when `echo` is false (a password).
std::string readTerminalLine(bool echo);

// The workbook password of a command: from --password-file F (its first line;
// a regular file only, the line at most 4 KB), else from the environment
// variable PAYROLL_EXCEL_PASSWORD, else empty. Never from the command line,
// where every process list shows it. Throws AppError when the file cannot be read.
QString workbookPassword(const QString &passwordFile);

// The one probe of a workbook's password: opens the workbook without one and
// returns its reader. A workbook that asks for a password gives no reader, and
// `typed` is what the user typed at the prompt (empty when nobody could be
// asked). Any other failure to open is raised.
std::unique_ptr<WorkbookReader> probeWorkbookPassword(const QString &workbook, QString &typed);

// For the commands that read the workbook later: when `password` is empty, the workbook asks for one and
// the terminal is interactive, prompts without echo. Returns the password to use.
QString promptPasswordIfNeeded(const QString &workbook, const QString &password);

// The value of a whole-number option (Persian digits too). Throws AppError
// naming the option for anything else.
QString wholeNumberOption(const QString &text, const QString &option);

// The workshop list of --site ("1,2"): given, and every code naming a workshop
// (a mistyped code would drop its employees silently). Throws AppError naming the code.
QString takeSiteCodes(QStringList &args);
