#pragma once

#include "bank/paymentlist.h"
#include "data/bankstore.h"
#include "data/sitestore.h"

#include <QString>
#include <optional>

class TDM;
class WorkbookReader;

// The workbook settings of the first chosen workshop, which the bank and
// payroll forms show and check but never store (they are kept in the column
// mapping and insurance forms).
struct SiteWorkbook {
    QString excel_file, sheet_index, start_no, end_no;
    static SiteWorkbook of(const SiteRow &row);
};

// What the bank transfer form's boxes hold, as text.
struct BankSettings : SiteWorkbook {
    QString sites;                                     // one workshop code or several separated by ","
    QString bank_id;                                   // empty: no bank chosen
    QString series;                                    // the series box, for the formats that number their files
    QString password;                                  // never stored
    QString date;                                      // deposit date, Jalali YYYY/MM/DD or yyyymmdd; empty: today
    QString out; // the file chosen beforehand (command line); empty: the save dialog asks
};

// The box a failed check puts the focus in.
enum class BankBox { None, Site, Bank, ExcelFile, StartNo, EndNo, Sheet, Series, Date, Ym };

// The workshop of a box's list whose settings the forms show: the one read
// first, with the lowest code; none when no code names a workshop.
std::optional<SiteRow> first_site(TDM &dm, const QString &sites);

// The column-letter check over every workshop of the database (not only the
// chosen ones), of the mapping rows the payroll outputs read: an enabled row
// whose letters are empty or not all capital A to Z shows its message; false then.
bool mapping_check(TDM &dm);

// The checks of the first workshop's workbook boxes, in their order (file
// chosen, file there, start row, end row, sheet); shows the first failing
// one's message and returns its box.
BankBox workbook_checks(const SiteWorkbook &workbook);

// The bank transfer of one or several workshops: the saved settings, the
// checks, the payment list read from their workbooks and the bank's file.
class BankTransfer {
public:
    explicit BankTransfer(TDM &dm);

    // The stored settings of the list's workshop with the lowest code, the one
    // read first (empty boxes when none).
    BankSettings load_settings(const QString &sites) const;
    // Remembers the chosen bank with the workshop, when the list is one existing workshop.
    void save_settings(const BankSettings &settings) const;
    // The series box after a bank change: whether it shows, and its value.
    bool seriesShown(const QString &bankId) const;
    QString seriesOf(const QString &bankId) const;

    // The mapping check over every workshop, then the checks of the boxes; shows
    // the first failing check's message and returns its box.
    BankBox check(const BankSettings &settings) const;
    // The payment list of the workshops, in ascending code order. Every row
    // whose amount or account cannot go into a bank file as it stands is named
    // in one AppError; nothing is rounded.
    PaymentList fill_bank_list(const BankSettings &settings) const;
    // fill_bank_list, then the writer of the chosen bank's format. True only
    // when the file is in place.
    bool make_bank_file(const BankSettings &settings, BankBox *focus = nullptr);
    // save_settings, check, make_bank_file: the make-bank-file button.
    bool generate(const BankSettings &settings, BankBox *focus = nullptr);

    PaymentList list; // of the last run
    QString lastFile;
    QStringList monthNotes; // the last file against the last recorded month of its workshop

    // The workshop codes of a box text, ascending, each once; a part that is
    // no whole number is left out.
    static QList<qint64> siteCodes(const QString &sites);
    // A deposit date typed YYYY/MM/DD or yyyymmdd (any digits) as yyyymmdd; an AppError
    // when it names no day of the Jalali calendar.
    static QString depositDate(const QString &text);

private:
    TDM &m_dm;

    QString recordFile(const BankSettings &s, const BankRow &bank, const QString &date);
    void readSite(const SiteRow &site, const QString &password, PaymentList &out, QStringList &problems) const;
};
