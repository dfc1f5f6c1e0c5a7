#pragma once

#include <QString>

// A whole number in Persian words, as a payslip writes its net pay:
// 1500000 -> "يک ميليون و پانصد هزار". Zero is "صفر"; a negative number starts
// with "منفي".
QString persianWords(qint64 number);
