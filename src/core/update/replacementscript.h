#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One line of copy_files.txt: a folder relative to the program folder (empty
// for the program folder itself) and a file name.
struct CopyEntry {
    QString folder;
    QString file;
    bool operator==(const CopyEntry &) const = default;
};

// The script that replaces the program's files once the program has ended and
// then starts the new program: update.bat on Windows, a shell script elsewhere.
namespace ReplacementScript {
// The lines of copy_files.txt (the system's code page; empty lines skipped).
QList<CopyEntry> parse(const QByteArray &text);
// Why the entry is refused, or empty: a name that would land outside the
// program folder (or its source outside temp), a wildcard, payroll.db, or a
// character the command interpreter treats specially, so the script runs
// nothing but copies.
QString refusal(const CopyEntry &entry);

// The batch script for a program folder ending in "/": for each entry a loop
// that deletes the old file until it can (two minutes at most, then a note
// update_failed.txt is shown and the program started as it is), then the copy
// from temp; then the new program, payroll.exe, starts. UTF-8 under code page
// 65001, CR LF line ends.
QByteArray batch(const QList<CopyEntry> &entries, const QString &programFolder);
// The shell script: waits for the process `pid` (the ending program) to be
// gone, copies each file over the old one until that succeeds (keeping the old
// file's permissions), then starts the new program, payroll.
QByteArray shell(const QList<CopyEntry> &entries, const QString &programFolder, qint64 pid);
} // namespace ReplacementScript
