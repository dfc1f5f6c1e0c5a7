/*
 * Starts the command line program and collects its result. runCli does both steps in one call; a
 * test that must act while the program runs calls startCli and finishCli itself, with the same
 * QProcess.
 */
#include "clirun.h"

using namespace Qt::Literals::StringLiterals;

QString cliPath()
{
    return QStringLiteral(PAYROLL_PROGRAM_DIR) + u"/payroll-cli"_s;
}

void startCli(QProcess &process, const QStringList &args, const QString &workingDir)
{
    process.setProcessChannelMode(QProcess::SeparateChannels);
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);
    process.start(cliPath(), args);
    // A program that reads its input gets the end of file at once and cannot hang.
    process.closeWriteChannel();
}

CliRun finishCli(QProcess &process, int timeoutMs)
{
    CliRun r;
    r.finished = process.waitForFinished(timeoutMs);
    if (!r.finished) {
        process.kill();
        // Collects the killed process; its output is not read.
        process.waitForFinished();
        return r;
    }
    r.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    r.out = QString::fromUtf8(process.readAllStandardOutput());
    r.err = QString::fromUtf8(process.readAllStandardError());
    return r;
}

CliRun runCli(const QStringList &args, const QString &workingDir)
{
    QProcess process;
    startCli(process, args, workingDir);
    return finishCli(process);
}
