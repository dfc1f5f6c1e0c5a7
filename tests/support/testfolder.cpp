/*
 * Builds a throwaway program folder for one test by copying the built one and pointing a new data
 * module at the copy. The seed database is only placed in the folder; it is opened when connect()
 * is called. path() and file() answer from the data module, not from the temporary directory.
 */
#include "testfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {
void copyTree(const QString &from, const QString &to, bool withDatabase)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    const QDir source(from);
    while (it.hasNext()) {
        const QString file = it.next();
        // A path without a slash lies at the top of the folder: of those only non-executable .DBF
        // files are copied, while files in subfolders all are.
        const QString rel = source.relativeFilePath(file);
        const QFileInfo info(file);
        if (info.isExecutable() && !rel.contains(u'/'))
            continue; // executables of the build
        // The program folder's payroll.db changes whenever the program runs;
        // the tests start from the database as shipped (below).
        if (!rel.contains(u'/') && !rel.endsWith(u".DBF"_s, Qt::CaseInsensitive))
            continue;
        QDir().mkpath(QFileInfo(to + u'/' + rel).path());
        QFile::copy(file, to + u'/' + rel);
        // QFile::copy carries the source's permissions over, so a read-only original would give a
        // copy the test cannot change.
        QFile(to + u'/' + rel).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    if (withDatabase) {
        QFile::copy(QStringLiteral(PAYROLL_SEED_DB), to + u"/payroll.db"_s);
        QFile(to + u"/payroll.db"_s).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
}
} // namespace

TestFolder::TestFolder(bool withDatabase)
{
    copyTree(builtProgramFolder(), m_dir.path(), withDatabase);
    m_dm = createDataModule();
    m_dm->setProgramFolder(m_dir.path());
}

// The data module goes first, while the folder it works in still exists; m_dir deletes that folder
// when it is destroyed.
TestFolder::~TestFolder() { m_dm.reset(); }

QString TestFolder::path() const { return m_dm->programFolder(); }

QString TestFolder::file(const QString &relative) const { return m_dm->programPath(relative); }

void TestFolder::connect() { m_dm->connectDatabase(file(u"payroll.db"_s)); }

QString TestFolder::testData(const QString &relative) { return QStringLiteral(PAYROLL_TEST_DATA) + u'/' + relative; }

QString TestFolder::builtProgramFolder() { return QStringLiteral(PAYROLL_PROGRAM_DIR); }

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
