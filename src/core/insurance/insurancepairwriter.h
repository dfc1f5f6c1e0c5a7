#pragma once

#include "history/employeerows.h"
#include "insurance/insurancelist.h"

class TDM;
class DbfTable;
class StagedOutput;
class WorkbookReader;

// Writes the insurance file pair of one workshop's month: the employee
// records read from the payroll sheet, the header with their totals, and the
// pair put in place whole. One writer for one run.
class InsurancePairWriter {
public:
    explicit InsurancePairWriter(TDM &dm);

    // Writes dskwor00.dbf and dskkar00.dbf into the destination, both or
    // neither. False, with the message to show (if any), when nothing was put
    // in place; true, with the success message, when the pair is in place.
    // Errors opening the workbook or a template, or writing, are raised (AppError).
    bool write(const InsuranceSettings &s, const QList<MappingRow> &mapping, QString &message);

    // The clerk kept the pair already in the destination (No to replacing it).
    bool keptExisting = false;
    // After a successful write: the pair as it stands in the destination, and
    // what it holds (the destination folder in result.folder).
    QString workerPath, headerPath;
    InsuranceResult result;
    // The employee rows the record keeps, taken from the records as written.
    EmployeeRows employees;

private:
    struct Site {
        QString bime_no, site_name, addr, farm;
    };
    struct Totals;
    struct FieldPlan;
    struct NoteSources;
    struct Run;

    // Fields of the employee table that the totals read, by number.
    struct TotalFields {
        int dd = -1, mah = -1, mash = -1, maz = -1, totl = -1, bime = -1, rooz = -1;
        int bime20 = -1, bime3 = -1, inc = -1, spouse = -1; // optional
        static TotalFields of(const DbfTable &table);
    };
    // A record's amounts as stored, each read once for the totals and the notes.
    struct Amounts {
        double days = 0, monthly = 0, insurable = 0, benefits = 0, total = 0, employee = 0, daily = 0;
        double employer = 0, unemployment = 0, seniority = 0, marriage = 0;
    };

    TDM &m_dm;
    int m_jalaliYear = 0;
    TotalFields m_fields;

    Site readSite(const QString &siteCode) const;
    bool askReplace(const StagedOutput &output) const;
    int endRow(const InsuranceSettings &s, const WorkbookReader &reader, int start) const;
    static QList<FieldPlan> planFields(const DbfTable &table, const QList<MappingRow> &mapping,
                                       const InsuranceSettings &settings, const Site &site, Run &run);
    static void setSiteTexts(DbfTable &header, const Site &site);
    static QString siteProblem(const QString &workerPath, const QString &headerPath, const Site &site);
    void writeEmployees(const QString &workerPath, const WorkbookReader &reader, const QList<MappingRow> &mapping,
                        const InsuranceSettings &s, const Site &site, Run &run);
    void writeEmployee(DbfTable &table, const WorkbookReader &reader, const QList<FieldPlan> &plan, int row, Run &run);
    void storeField(DbfTable &table, const FieldPlan &p, const QString &holder, int row, Run &run) const;
    Amounts storedAmounts(const DbfTable &table) const;
    static void addTotals(const Amounts &amounts, Totals &totals);
    void warnAbout(const DbfTable &table, const Amounts &amounts, const QStringList &holders, int row, Run &run) const;
    void writeHeader(const QString &path, const InsuranceSettings &settings, const Site &site, const Totals &totals);
};
