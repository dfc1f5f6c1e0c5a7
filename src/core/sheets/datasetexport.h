#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class DataSet;

// `ExportDataSet2XLSX`: the data module's export of every record of a dataset
// to a new workbook of one sheet: the field names, the titles when `hdrs` is
// given ("FIELD=title" items), one row per record, the fields of `ConvertList`
// decoded from Iran System text, right to left, the first row frozen. An empty
// `DestinitionFolder` asks where to save and then offers to open the file. The
// file is built beside its destination and replaces an existing one only when
// complete. Returns the path written; empty when nothing was written.
// `password` (ours) protects the workbook with an open password; `placed`
// (ours) is called with the path as soon as the file is in place, before the
// offer to open it, so that the file is recorded as it was written. A failed
// write raises AppError naming the chosen file and the system's reason.
QString ExportDataSet2XLSX(DataSet &DataSet, const QString &file_name, const QString &sheet_name,
                           const std::optional<QStringList> &hdrs, const QStringList &ConvertList,
                           const QString &DestinitionFolder, const QString &password = QString(),
                           const std::function<void(const QString &)> &placed = {});

namespace datasetexport {
// The number format of a floating-point value: "#,##0" for a whole number,
// else as many decimals as the text of its fraction shows, three at most.
QString numberFormat(double value);
int decimalsFor(double value); // the number of those decimals
// The extension rule: a path whose extension does not start with ".xls" gets ".xlsx".
QString withWorkbookExtension(const QString &path);
} // namespace datasetexport
