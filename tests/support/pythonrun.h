#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

// A Python reader of tests/data (an independent oracle) run on a file the
// program wrote; its standard output parsed as JSON.
struct PythonRun {
    int status = -1;
    QByteArray out, err;
    QJsonObject json() const;
};

PythonRun runPython(const QString &script, const QStringList &args);
// tests/data/sheets/writer/readback.py: openpyxl or xlrd, after msoffcrypto-tool.
PythonRun readWorkbookBack(const QString &path, const QString &password = QString());
