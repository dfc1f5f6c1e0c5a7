#pragma once

#include <QByteArray>
#include <QString>

// The files a report reads: its template, its data and its pictures. Only a
// regular file under the cap is read: a FIFO would hold the run for ever and
// a device such as /dev/zero would fill the memory.
inline constexpr qint64 kReportFileCap = 64 << 20;

// Why `path` may not be read (missing, not a regular file, larger than the
// cap), in Persian; empty when it may.
QString reportFileRefusal(const QString &path, qint64 cap = kReportFileCap);

// The whole file. Errors: AppError "<what> <path> خوانده نشد : <reason>".
QByteArray readReportFile(const QString &path, const QString &what, qint64 cap = kReportFileCap);
