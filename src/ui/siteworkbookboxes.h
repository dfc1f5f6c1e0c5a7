#pragma once

#include "bank/banktransfer.h"

class QFormLayout;
class QLineEdit;
class QWidget;

// The four boxes of the bank and payroll forms that show the first chosen
// workshop's workbook settings: shown only, with their hints, in their rows.
struct SiteWorkbookBoxes {
    QLineEdit *file = nullptr;
    QLineEdit *sheet = nullptr;
    QLineEdit *startNo = nullptr;
    QLineEdit *endNo = nullptr;

    SiteWorkbookBoxes(); // the boxes, for a form's layout to own
    void addRows(QFormLayout *form) const;
    void show(const SiteWorkbook &workbook) const;
    void read(SiteWorkbook &workbook) const;
    // The box of a failed workbook check; nullptr for any other box.
    QWidget *boxOf(BankBox box) const;
};
