#pragma once

// The insurance file pairs of tests/data/bimefile/make_pairs.py, written by
// another program's way into a temporary folder: clean, plain (older layout,
// suffix 05), off (DSK_TMAH a ten-thousandth high) and faults.

#include "pythonrun.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

struct PairFixture {
    QTemporaryDir dir;
    PairFixture()
    {
        const PythonRun run = runPython(QStringLiteral("bimefile/make_pairs.py"), {dir.path()});
        if (run.status != 0)
            qFatal("make_pairs.py failed: %s", run.err.constData());
    }
    // A file of a pair: pair("clean", "DSKKAR00.DBF").
    QString file(const QString &pair, const QString &name) const { return dir.filePath(pair + u'/' + name); }
};
