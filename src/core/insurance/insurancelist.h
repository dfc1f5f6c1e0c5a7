#pragma once

#include "workbook/readingsteps.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class TDM;
class DbfTable;
class StagedOutput;
class WorkbookReader;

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

// A value of the workbook that cannot be stored as it stands (a problem stops
// the list), or one the office should look at (a warning does not).
struct InsuranceNote {
    int row = 0;
    QString field;  // the mapping row's field name; empty for the whole row
    QString descr;  // its Persian description
    QString text;   // the text found
    QString reason; // the same for every note of its kind
    QString detail; // what this record's note adds (the figure it was compared with)
    QString id1;    // the record's insurance number, to find it by
    QString line() const;
};

// Notes of one kind, the first `kept` of them and how many more there were.
struct InsuranceNotes {
    QList<InsuranceNote> first;
    int more = 0;
    static constexpr int kept = 50;
    void add(InsuranceNote note);
    bool isEmpty() const { return first.isEmpty(); }
    int count() const { return int(first.size()) + more; }
    QStringList lines() const;
};

// Notes grouped by their kind (field and reason): how many records have each
// kind and the first few of them, so that a clerk reads one line per kind
// rather than one per record.
struct InsuranceNoteGroup {
    QString field, descr, reason;
    int records = 0;
    QList<InsuranceNote> first; // the first `shown` records
    QString line() const;
};
struct InsuranceNoteGroups {
    static constexpr int shown = 5;
    QList<InsuranceNoteGroup> groups; // in the order their first note came
    void add(const InsuranceNote &note);
    bool isEmpty() const { return groups.isEmpty(); }
    int records() const { return int(m_rows.size()); } // records with at least one note
    QStringList lines() const;

private:
    QHash<QString, qsizetype> m_index;
    QSet<int> m_rows;
};
InsuranceNoteGroups group_insurance_notes(const QList<InsuranceNote> &notes);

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
    struct Site {
        QString bime_no, site_name, addr, farm;
    };
    struct Totals;
    struct FieldPlan;
    struct Run;

    // Fields of the employee table that the totals read, by number.
    struct TotalFields {
        int dd = -1, mah = -1, mash = -1, maz = -1, totl = -1, bime = -1, rooz = -1;
        int bime20 = -1, bime3 = -1, inc = -1, spouse = -1; // optional
        static TotalFields of(const DbfTable &table);
    };

    TDM &m_dm;
    int m_jalaliYear = 0;
    TotalFields m_fields;

    InsuranceBox checkMapping(const QList<MappingRow> &mapping) const;
    InsuranceBox checkListNumber(const QString &listno) const;
    InsuranceBox checkDestination(const QString &dest) const;
    Site readSite(const QString &siteCode) const;
    bool writePair(const InsuranceSettings &s, const QList<MappingRow> &mapping, QString &message);
    bool askReplace(const StagedOutput &output) const;
    QString recordPair(const InsuranceSettings &s);
    int endRow(const InsuranceSettings &s, const WorkbookReader &reader, int start) const;
    static QList<FieldPlan> planFields(const DbfTable &table, const QList<MappingRow> &mapping,
                                       const InsuranceSettings &settings, const Site &site, Run &run);
    static void setSiteTexts(DbfTable &header, const Site &site);
    static QString siteProblem(const QString &workerPath, const QString &headerPath, const Site &site);
    void writeEmployees(const QString &workerPath, const WorkbookReader &reader, const QList<MappingRow> &mapping,
                        const InsuranceSettings &s, const Site &site, Run &run);
    void writeEmployee(DbfTable &table, const WorkbookReader &reader, const QList<FieldPlan> &plan, int row, Run &run);
    void storeField(DbfTable &table, const FieldPlan &p, const QString &holder, int row, Run &run) const;
    void addTotals(const DbfTable &table, Totals &totals) const;
    void warnAbout(const DbfTable &table, const QList<FieldPlan> &plan, const QStringList &holders, int row,
                   Run &run) const;
    void writeHeader(const QString &path, const InsuranceSettings &settings, const Site &site, const Totals &totals);
};
