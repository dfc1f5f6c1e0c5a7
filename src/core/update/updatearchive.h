#pragma once

#include <QString>

// The update archive, a zip file.
namespace UpdateArchive {
// True when an entry's name, taken relative to the folder it is extracted
// into, stays inside it: not absolute, no drive, no ".." part.
bool isSafeEntry(const QString &name);

// Extracts every file of the archive `file_name` into the folder `path`. Every
// name is checked before anything is written: one that would land outside the
// folder stops the extraction (AppError) with nothing extracted. The archive is
// closed again in every case.
void extract_file(const QString &file_name, const QString &path);
} // namespace UpdateArchive
