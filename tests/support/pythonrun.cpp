/*
 * Runs a Python script from the test data to completion and keeps its exit code and both output
 * streams, so that a test can check the status and parse the standard output as JSON.
 */
#include "pythonrun.h"

#include "testfolder.h"

#include <QJsonDocument>
#include <QProcess>

using namespace Qt::Literals::StringLiterals;

QJsonObject PythonRun::json() const
{
    // Output that is not a JSON object gives an empty object, so check status first.
    return QJsonDocument::fromJson(out).object();
}

PythonRun runPython(const QString &script, const QStringList &args)
{
    QProcess py;
    // Debian's interpreter, where the oracles are installed.
    py.start(u"/usr/bin/python3"_s, QStringList{TestFolder::testData(script)} + args);
    PythonRun run;
    // After five minutes, or when the interpreter does not start, status stays -1 and both streams
    // stay empty.
    if (!py.waitForFinished(300000))
        return run;
    run.status = py.exitStatus() == QProcess::NormalExit ? py.exitCode() : -1;
    run.out = py.readAllStandardOutput();
    run.err = py.readAllStandardError();
    return run;
}

PythonRun readWorkbookBack(const QString &path, const QString &password)
{
    QStringList args{path};
    if (!password.isEmpty())
        args << password;
    return runPython(u"sheets/writer/readback.py"_s, args);
}
