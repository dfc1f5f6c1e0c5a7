#pragma once

#include <QString>

// An amount in rials as the office reads it: whole rials with thousands
// separators ("1,250,000"). The one place where money becomes display text.
QString formatRials(double amount);
// The same for an exact amount, which never passes through a double.
QString formatWholeRials(qint64 amount);
