#pragma once

// payroll-cli starts light: it holds the commands that draw nothing and reach
// no server, and links neither QtGui nor QtNetwork. A command it does not hold
// (the reports, the update, the list of every command) is handed to
// payroll-cli-full beside it, which runs it with the same arguments, the same
// standard streams and gives back its exit status.

// Whether the arguments name a command, or an option (a PDF to draw), that
// only the whole tool runs.
bool needsWholeTool(int argc, char *argv[]);

// Runs payroll-cli-full with these arguments. On Unix the process becomes it
// and this returns only when it cannot be started; elsewhere it waits for it.
// The exit status to end with.
int runWholeTool(int argc, char *argv[]);
