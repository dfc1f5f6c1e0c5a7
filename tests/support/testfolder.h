#pragma once

#include "data/tdm.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// A fresh program folder for one test: a copy of the built program folder
// (bime/, reports/, 1390/) with payroll.db as the seed SQL makes it, in a
// temporary directory, and a data module pointed at it. Nothing a test does
// touches the real build, and nothing the program did there reaches a test.
class TestFolder {
public:
    // withDatabase false leaves payroll.db out.
    explicit TestFolder(bool withDatabase = true);
    ~TestFolder();

    QString path() const;                        // with a trailing "/"
    QString file(const QString &relative) const; // full path inside the folder
    TDM &dm() { return *m_dm; }
    // Connects the data module to the folder's payroll.db.
    void connect();

    // A file from tests/data.
    static QString testData(const QString &relative);
    // The built program folder.
    static QString builtProgramFolder();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TDM> m_dm;
};

// The whole content of a file; empty when it cannot be read.
QByteArray bytesOf(const QString &path);
