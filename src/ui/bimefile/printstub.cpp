/*
 * Defines the insurance file print call with an empty body, so calling it does nothing.
 */
#include "report/insurancefileprint.h"

void print_insurance_file(QWidget *, const QString &, const QString &) {}
