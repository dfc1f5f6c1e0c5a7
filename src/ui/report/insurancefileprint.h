#pragma once

#include <QString>

class QWidget;

// Prints an insurance file pair: its preview, through the template
// "bime_from_dbf" or the built-in layout.
void print_insurance_file(QWidget *parent, const QString &workerPath, const QString &headerPath);
