#pragma once

// What the drawing commands of payroll-cli-full share.

class Report;

// A warning on standard error for each text of the report's last layout that
// did not fit its box (printed past it, or shortened).
void warnOverflows(const Report &report);
