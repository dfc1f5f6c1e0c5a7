#pragma once

#include <QString>

class ReportDocument;

// Writes the report as a PDF: fonts embedded, text extractable in reading
// order. The file is replaced whole or not at all. Needs a QGuiApplication.
// Errors: AppError naming the file.
void exportReportPdf(const ReportDocument &document, const QString &path);
