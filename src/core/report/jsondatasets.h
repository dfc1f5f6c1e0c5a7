#pragma once

#include "report/reportdataset.h"

#include <QByteArray>
#include <QList>
#include <memory>

// Datasets from a JSON file (payroll-cli report): an object whose members are
// the datasets by name. A dataset is either an array of rows, each an object
// of alias to value (the fields sorted by alias), or an object
// {"fields": [{"name": ..., "alias": ...}], "rows": [[...], ...]}.
// Errors: AppError naming what is wrong.
QList<std::shared_ptr<ReportDataset>> datasetsFromJson(const QByteArray &json);
