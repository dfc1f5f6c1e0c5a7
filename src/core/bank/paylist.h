#pragma once

#include "bank/banktransfer.h"
#include "report/reportdataset.h"

#include <QString>
#include <memory>

class TDM;

// What the payroll form's boxes hold, as text.
struct PayListSettings : SiteWorkbook {
    QString sites;    // one workshop code or several separated by ","
    QString ym;       // yyyymm, empty when the box is
    QString password; // never stored
};

// A field of the payroll dataset: its name (the mapping name it is read
// through), its alias in the templates, and its kind.
struct PayField {
    // Derived: worked out from the workshop or the row's other fields, not read.
    enum Kind { Text, Number, Whole, Derived };
    QString name;
    QString alias;
    Kind kind = Text;
    int width = 0; // characters, for the texts
};

// The payroll list and the payslips of one or several workshops: the saved
// settings, the checks before a show, and the dataset "frxDBDataset1" read
// from their workbooks, one record per sheet row.
class PayList {
public:
    explicit PayList(TDM &dm);

    // The fields in dataset order: the 42 read through the workshop's mapping
    // row of the same name, then YY and MM, then the derived ones: the
    // workshop's name and employer, and the "other" lines (below).
    static const QList<PayField> &fields();
    // The net total of a payroll dataset's records in whole rials, for the
    // office's record; nullopt when it carries no net amount.
    static std::optional<qint64> netTotal(const MemoryDataset &data);
    // The earnings and deductions a payslip prints line by line; its "ساير"
    // line (OTHER_EARN, OTHER_DED) carries the rest of the workbook's total,
    // so that the printed lines add up to the printed total. The payroll list
    // prints fewer columns, and its LIST_OTHER_EARN / LIST_OTHER_DED likewise.
    static const QStringList &slipEarnings();
    static const QStringList &slipDeductions();
    static const QStringList &listEarnings();
    static const QStringList &listDeductions();
    // The template of a kind: "fish" gives the payslips, anything else the list.
    static QString templateName(const QString &kind);
    // That template's file in the reports folder.
    QString templatePath(const QString &kind) const;

    PayListSettings load_settings(const QString &sites) const;
    // Stores the Excel settings and the year and month (even when empty) of
    // the one workshop the box names; a list of several stores nothing.
    void save_settings(const PayListSettings &s) const;

    // The show button's steps up to the data: the workshop, save_settings, the
    // mapping check over every workshop, the workbook boxes, the year and
    // month. Shows the first failing check's message and returns its box.
    BankBox check(const PayListSettings &s) const;

    // The records of the workshops, in ascending code order and sheet row
    // order; every row of each range, none skipped. A number cell that is no
    // number, or a text longer than its field, is named with its workshop,
    // row, field and the text found, all of them in one AppError.
    std::shared_ptr<MemoryDataset> fill_pay_list(const PayListSettings &s) const;

private:
    TDM &m_dm;
};
