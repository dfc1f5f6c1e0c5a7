#pragma once

#include "data/apperror.h"

#include <QLockFile>
#include <QString>
#include <QStringList>
#include <memory>

class QTemporaryDir;

// A file of the set that could not be put in place: the previous files are back
// as they were. `path()` is the file in the destination folder.
class ReplaceError : public AppError {
public:
    ReplaceError(const QString &message, const QString &path) : AppError(message), m_path(path) {}
    const QString &path() const { return m_path; }

private:
    QString m_path;
};

// Files the program writes for the office, replaced whole or not at all. The
// destination folder is locked for the run, so that two runs into one folder
// cannot mix their files; the new files are built in a staging folder inside
// the destination (same volume, so the final move is a rename) and moved over
// the previous ones only by commit(), when every one of them is complete and
// closed. Whatever stops the run before commit() - a No, a bad value, a full
// disk, a killed process - leaves the previous files exactly as they were. The
// staging folder is removed when the object goes; one left by a killed run is
// removed by the next run that locks the folder.
class StagedOutput {
public:
    // Locks `folder` (which must exist). Errors: AppError when another run
    // holds the folder or it cannot be written.
    explicit StagedOutput(const QString &folder);
    ~StagedOutput();
    StagedOutput(const StagedOutput &) = delete;
    StagedOutput &operator=(const StagedOutput &) = delete;

    QString folder() const { return m_folder; }
    // Where the new file `fileName` is built; the staging folder is made on first use.
    QString stagingPath(const QString &fileName);
    // The file of that name in the destination, found regardless of case; empty when none.
    QString existing(const QString &fileName) const;
    // Moves every staged file over its namesake (any case) in the destination,
    // all or none. Errors: ReplaceError naming the file that could not be replaced.
    void commit();

private:
    QString m_folder; // with a trailing "/"
    QLockFile m_lock;
    std::unique_ptr<QTemporaryDir> m_staging;
    QStringList m_files;

    void removeStaleStaging() const;
    struct Moved {
        QString from, to;
    };
    static void undo(const QList<Moved> &moves);
};
