#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// What kind of file a record is about; the names are stored in output_history.kind.
namespace outputkind {
inline const QString insurance = QStringLiteral("insurance");              // dskwor00.dbf
inline const QString insuranceHeader = QStringLiteral("insurance_header"); // dskkar00.dbf
inline const QString bank = QStringLiteral("bank");
inline const QString paylist = QStringLiteral("paylist");
inline const QString payslips = QStringLiteral("payslips");
inline const QString letter = QStringLiteral("letter");
inline const QString banklist = QStringLiteral("banklist");
inline const QString exportFile = QStringLiteral("export");
QStringList all();
// The kind's Persian name for the board and the messages.
QString title(const QString &kind);
} // namespace outputkind

inline constexpr QChar nameSeparator = u'\x1F';

// One employee of a recorded insurance list or bank file: enough to compare a
// later month with it without the old workbook. Amounts in whole rials.
struct OutputEmployee {
    QString insurance_no, national_code;
    // Of an insurance list: the first and last name as the file holds them
    // (Iran System bytes, one character each), apart by nameSeparator.
    QString name;

    qint64 days = 0, monthly_wage = 0, insurable = 0;
    QString account;
    qint64 amount = 0;
    // Who the row is across months: the insurance number, else the national code, else the name.
    QString key() const;
};

// One file the program wrote, a row of output_history.
struct OutputRecord {
    qint64 id = 0;
    QString written_at; // UTC, ISO 8601 to the second
    qint64 site_code = 0;
    QString sites; // a bank file of several workshops: their codes, "1,2"; else empty
    QString ym;    // yyyymm
    QString kind;
    std::optional<qint64> bank_id;
    QString bank_name;
    QString path; // absolute
    qint64 size = 0;
    QString sha256; // lower-case hex
    int employees = 0;
    std::optional<qint64> insurable, employee_share, employer_share, unemployment, total;
    int notes = 0;
    QString state; // what the last check of the file on disk found: empty as written, "changed", "missing"
};

// Which records a listing, a check or an export looks at; empty fields take every value.
struct OutputFilter {
    std::optional<qint64> site_code;
    QString ym;
    QString kind;
};
