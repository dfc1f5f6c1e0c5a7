#pragma once

#include "base/apperror.h"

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
// disk, a killed process - leaves the previous files exactly as they were.
//
// The renames of a commit are written down first: a journal in the staging
// folder says which new file replaces which previous one, and it and every
// staged file are on the disk before the first rename, the destination folder
// after the last. A commit killed halfway is finished by the next run that
// locks the folder: forward when every new file is whole, back otherwise. A
// staging folder with no journal never got to a rename and is removed.
//
// No file of the program's own (payroll.db, the templates in bime/,
// BMIPYROL.DBF, reports/, the executables) and no FIFO, device or socket is
// ever a destination: asking for one raises AppError naming it.
class StagedOutput {
public:
    // Locks `folder` (which must exist) and finishes a commit a killed run
    // left there. Errors: AppError when another run holds the folder, it cannot
    // be written, or a left commit cannot be finished.
    explicit StagedOutput(const QString &folder);
    ~StagedOutput();
    StagedOutput(const StagedOutput &) = delete;
    StagedOutput &operator=(const StagedOutput &) = delete;

    QString folder() const { return m_folder; }
    // Where the new file `fileName` is built; the staging folder is made on
    // first use. Errors: AppError when that name may not be written.
    QString stagingPath(const QString &fileName);
    // The file of that name in the destination (any case where the file system
    // ignores case); empty when none. Errors: AppError when that name may not
    // be written, so that the refusal comes before any question.
    QString existing(const QString &fileName) const;
    // `text` (a message) with every staged file's path, in either form of
    // separators, named as its file in the destination: the staging folder
    // is the program's business, the office knows the file it chose.
    QString officeNames(QString text) const;
    // Moves every staged file over its namesake in the destination, all or
    // none. Errors: ReplaceError naming the file that could not be replaced.
    void commit();

    // Refuses (AppError naming it) a destination the program must never
    // replace: one of its own files, or a FIFO, device or socket.
    static void checkDestination(const QString &path);

    // Tests only: the next commit stops dead after this many renames, as a
    // killed process would, and throws SimulatedKill; -1 turns it off.
    struct SimulatedKill {};
    static void killCommitAfterRenames(int renames);

private:
    QString m_folder; // with a trailing "/"
    QLockFile m_lock;
    std::unique_ptr<QTemporaryDir> m_staging;
    QStringList m_files;
    bool m_caseInsensitive = false;

    void finishLeftCommits() const;
    void writeJournal(const QStringList &previous) const;
    void syncStaged() const;
    struct Moved {
        QString from, to;
    };
    static bool undo(const QList<Moved> &moves);
};
