#pragma once

#include "report/reportdataset.h"

#include <QString>
#include <memory>

class DbfTable;
class Report;
class TDM;

// The printout of an insurance file pair: the template "bime_from_dbf" over
// the employee records and the header record.

// The employee records as "frxDBDataset1": every field of the file under its
// own name (aliased by its title in the viewer's grid where it has one), the
// fields the printout reads blank or 0 where the file lacks them, the seven
// decoded texts (f_name ... d_name), and for the layout:
//   deduction "کسور": DSW_KOSO, or the employer's share DSW_BIME20 when the
//     file has no deductions, or blank when it has neither;
//   net "خالص": DSW_TOTL less DSW_KOSO (the employer's share is no deduction
//     from the employee's pay, so it is never taken off);
//   male "تعداد مرد", female "تعداد زن": 1 or 0 by the decoded sex, so that
//     a template counts them with SUM;
//   start_date "تاريخ آغاز بکار", end_date "تاريخ ترک کار": DSW_SDATE and
//     DSW_EDATE as yyyy/mm/dd (a text of no date form as it stands).
// Deleted records are left out. Errors: AppError naming the record and field
// of a numeric value that is no number.
std::shared_ptr<MemoryDataset> insurance_worker_dataset(DbfTable &worker);

// The header's first record as "frxDBDataset2": its fields (aliased by the
// header grid's titles), name, farm and addres decoded, and:
//   DSK_TBIM20 "بيمه سهم کارفرما": the employer's share; a header without
//     that field (our own template, the Organization's current layout) gives
//     DSK_TKOSO's value, so that the whole premium is not short by it;
//   deduction_title: the title of the deductions column ("کسورات", or
//     "20% بيمه" when the column shows the employer's share).
// `worker` tells which deductions the employee file has.
std::shared_ptr<MemoryDataset> insurance_header_dataset(DbfTable &header, const DbfTable &worker);

// The default title of the printout: the month, year and workshop from the header.
QString insurance_report_default_title();
// The name of the title's text item: the preview retypes it on a click.
QString insurance_report_title_item();
// Sets the text of the title item, as plain text (a typed "[" prints as it
// stands). False when the template has no item of that name.
bool set_insurance_report_title(Report &report, const QString &title);
// The title item's text as printed (the template's text before the report
// is prepared); empty when the template has none.
QString insurance_report_title(const Report &report);

// The built-in layout: the same file as the shipped "bime_from_dbf", compiled
// into the program for a reports folder that lacks it.
QString insurance_report_builtin_template();

// The reports folder: the data module's report path, else reports/ of the program folder.
QString insurance_reports_folder(TDM &dm);

// The printout of the pair, ready to prepare: "bime_from_dbf" from the reports
// folder when it is there, else the built-in layout (saved by the designer
// under the reports folder's name). An empty title keeps the template's own.
// Errors: AppError (a table that does not open, a bad template, a bad value).
std::unique_ptr<Report> insurance_file_report(const QString &reportsFolder, const QString &workerPath,
                                              const QString &headerPath, const QString &title = QString());
