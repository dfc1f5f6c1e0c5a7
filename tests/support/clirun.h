#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// payroll-cli of the build, run as a user runs it: standard input closed, the
// two output streams apart.
struct CliRun {
    bool finished = false; // false: still running after the wait (then killed)
    int status = -1;       // the exit status; -1 after a crash or a kill
    QString out, err;
};

QString cliPath();
void startCli(QProcess &process, const QStringList &args, const QString &workingDir = QString());
CliRun finishCli(QProcess &process, int timeoutMs = 300000);
CliRun runCli(const QStringList &args, const QString &workingDir = QString());
