#pragma once

#include "history/outputrecord.h"

#include <QStringList>
#include <optional>

// --site N, --ym YYYYMM (a slash allowed) and, with `kind`, --kind K of the
// history commands, taken from args. Errors: AppError naming a bad value.
OutputFilter takeHistoryFilter(QStringList &args, bool kind);

// Records a file a command just wrote: the workshops of a codes option ("1,2"),
// the month, the kind, the employees and the total. A failure to record is a
// warning on standard error; the file stays.
void recordWritten(const QString &kind, const QString &sites, const QString &ym, const QString &path, int employees = 0,
                   std::optional<qint64> total = std::nullopt);
