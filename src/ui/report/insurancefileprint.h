#pragma once

#include <QString>

class QWidget;
class ReportPreview;

// Prints an insurance file pair: the template "bime_from_dbf" (or the built-in
// layout) in the preview, where a click on the title retypes it. An error
// (a file that does not open, a bad value or template) goes to the message
// dialog; then nothing opens and the result is nullptr.
ReportPreview *print_insurance_file(QWidget *parent, const QString &workerPath, const QString &headerPath);

// What a click on the title does: asks for the new title in a text box and
// lays the report out again with it.
void retitle_insurance_report(ReportPreview &preview);
