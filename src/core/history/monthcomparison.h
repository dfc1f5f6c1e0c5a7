#pragma once

#include "history/employeerows.h"
#include "history/outputrecord.h"

#include <QList>
#include <QString>
#include <QStringList>

// The changes between two months of one workshop's insurance list or bank
// file that an office looks at before handing a file on: who is gone, who is
// new, a wage that moved by more than 30%, a full month that is no longer
// full, an account that changed. Notes only: nothing is refused for them.
class MonthComparison {
public:
    struct Group {
        QString title;
        QStringList first; // "insurance number name" of the first five
        int count = 0;
    };

    // `before` of month `oldYm`, `now` of month `newYm`, both of `kind`.
    static MonthComparison of(const EmployeeRows &before, const EmployeeRows &now, const QString &kind,
                              const QString &oldYm, const QString &newYm);

    QString oldYm, newYm;
    QList<Group> groups; // only the kinds that have notes
    int count() const;
    bool isEmpty() const { return groups.isEmpty(); }
    // The heading and each group with its first five, for the form and the tool.
    QStringList lines() const;

    static constexpr int shown = 5;
    // A change of more than this share of the old value is a note.
    static constexpr double wageShare = 0.30;
};

// "1403/08" from "140308".
QString ymText(const QString &ym);
// Days of that Jalali month (Esfand counted as 29: 29 or 30 is full).
int jalaliMonthDays(const QString &ym);
