#pragma once

#include "history/employeerows.h"
#include "insurance/insurancenotes.h"
#include "workbook/readingsteps.h"

#include <QList>
#include <QString>
#include <QStringList>

class TDM;

// What the insurance form's boxes hold, as text (the year-month without its slash).
struct InsuranceSettings {
    QString site_code;
    int list_kind = 0; // 0-based position of the chosen kind; -1: none chosen
    QString listno;
    QString list_descr;
    QString ym;
    QString excel_file;
    QString sheet_index;
    QString password; // never stored
    QString start_no;
    QString end_no;
    bool smart_end = false;
    QString dest;

    // The same boxes with Persian and Arabic-Indic digits read as digits.
    InsuranceSettings withLatinDigits() const;
};

// The box a failed check puts the focus in.
enum class InsuranceBox { None, Columns, Site, ListKind, ListNo, Ym, ExcelFile, Sheet, StartNo, EndNo, Dest };

// The list kinds and the description presets of the form.
QStringList insurance_list_kinds();
QStringList insurance_list_presets();

// What the last successful run wrote, for the clerk to see at a glance.
struct InsuranceResult {
    int employees = 0, men = 0, women = 0;
    double insurable = 0, employeeShare = 0, employerShare = 0, unemployment = 0;
    QString folder;
    QStringList unwrittenFields; // enabled, mapped fields the employee template has no field for
    InsuranceNoteGroups warnings;
    QStringList monthNotes; // the comparison with the last recorded month
    QString summary() const;
};

// The monthly insurance list of one workshop: the checks, the settings kept in
// the workshop's row, and the file pair written from its payroll workbook.
class InsuranceList {
public:
    explicit InsuranceList(TDM &dm);

    // The workshop's mapping rows of the insurance list, in line order.
    QList<MappingRow> load_mapping(const QString &siteCode) const;
    // The workshop's saved settings; a code without a row gives empty boxes.
    InsuranceSettings load_settings(const QString &siteCode) const;
    // Stores the non-empty boxes as the workshop's new defaults.
    void save_settings(const InsuranceSettings &settings) const;
    bool siteExists(const QString &siteCode) const;

    // The checks of generate in their order: shows the first failing check's
    // message and returns its box; InsuranceBox::None when all pass.
    InsuranceBox check(const InsuranceSettings &settings, const QList<MappingRow> &mapping) const;

    // Writes dskwor00.dbf and dskkar00.dbf into the destination, both or
    // neither: the previous pair stays as it was unless the new one is whole.
    // Every value of the range is checked, and every one that cannot be stored
    // is named in one message before anything is put in place. True only when
    // the pair is in place and the success message was shown. Errors opening
    // the workbook or a template, or writing, are raised (AppError).
    bool make_insurance_files(const InsuranceSettings &settings, const QList<MappingRow> &mapping);

    // save_settings, the checks, then make_insurance_files. `focus` receives the
    // box of a failed check.
    bool generate(const InsuranceSettings &settings, InsuranceBox *focus = nullptr);

    // Men and women of the last generation, for the cover letter.
    int male_num = 0;
    int female_num = 0;
    // Where the last pair was written (folder with a trailing "/"); empty before
    // and after a run that wrote nothing.
    QString lastDestination;
    InsuranceResult lastResult;
    // The last run stopped because the clerk kept the pair already in the
    // destination (No to replacing it): the cover letter may be printed from it.
    bool keptExistingPair = false;
    // The pair as it stands in the destination after the last successful run.
    QString lastWorkerPath, lastHeaderPath;

private:
    TDM &m_dm;
    EmployeeRows m_writtenRows; // of the pair just written, until it is recorded

    InsuranceBox checkMapping(const QList<MappingRow> &mapping) const;
    InsuranceBox checkListNumber(const QString &listno) const;
    InsuranceBox checkDestination(const QString &dest) const;
    bool writePair(const InsuranceSettings &s, const QList<MappingRow> &mapping, QString &message);
    QString recordPair(const InsuranceSettings &s);
};
