#pragma once

#include "data/sitecode.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <optional>

class TDM;

// One workshop, a row of the table site. Whole-number columns that may be
// empty travel as QVariant (null: empty).
struct SiteRow {
    qint64 site_code = 0;
    QString bime_no, site_name, addr, bime_shobe, shobe_name, farm;
    QString excel_file;
    QVariant sheet_index, caption_no, start_no, end_no, list_kind;
    QString listno, list_descr, ym, dest;
    QVariant bank_id;
    QVariant excel_end_detect; // read only: the editors never write it
};

// The workshop's texts as the insurance list writes them: no control
// character in any of them; the name, the employer and the address only with
// characters the pair's code pages hold; the insurance code digits alone.
// `column` is the site column; the message names the box and the character.
// Empty when the value can be kept.
QString site_value_problem(const QString &column, const QString &value);
// The label of a column's box in the workshop editor ("نام کارگاه"); the
// column's own name for a column the editor does not show.
QString site_column_caption(const QString &column);
struct SiteTextProblem {
    QString column;
    QString message;
};
// The first of the row's texts that cannot be kept, after its insurance code
// is brought to ASCII digits without blanks (Persian digits folded).
std::optional<SiteTextProblem> site_text_problem(SiteRow &row);

// Every statement on the table site. Values always travel as bound parameters.
class SiteStore {
public:
    explicit SiteStore(TDM &dm);

    QList<SiteRow> all() const; // in order of site_code
    std::optional<SiteRow> find(qint64 siteCode) const;
    std::optional<SiteRow> find(SiteCode code) const { return find(code.value()); }
    // nullopt when the typed text held no code.
    std::optional<SiteRow> find(const std::optional<SiteCode> &code) const
    {
        return code ? find(code->value()) : std::nullopt;
    }
    // The code as a box holds it: false for a code that is no whole number.
    bool exists(const QString &siteCode) const;
    int count() const;
    // The codes in order; `limit` < 0: all of them.
    QList<qint64> codes(int limit = -1) const;
    // The number a new workshop gets: the highest number + 1, or 1.
    qint64 nextCode() const;

    // What a new workshop starts with, so that its first list needs no set-up:
    // sheet 1; the caption and start rows of workshop 1; a monthly list; the
    // list number of the last list made (1 when none was); the sample
    // workbook. Values already given are kept; smart end detection is on by
    // the column's default. The year-month stays empty: the forms propose it
    // (proposedYm) until the workshop's first list.
    void fillNewSiteDefaults(SiteRow &row) const;
    // The year-month (yyyymm) and list number of the last list made, from the
    // workshops' saved settings; empty when none was made.
    std::pair<QString, QString> lastList() const;
    // The month after the last list made, or today's month when none was.
    QString proposedYm() const;

    // The editor's statements: the eighteen columns bound, so that a new
    // workshop keeps the database default of excel_end_detect.
    void insert(const SiteRow &row) const;
    void update(qint64 oldCode, const SiteRow &row) const;
    // The editor's save, in one transaction. A new workshop (`inserting`) is
    // numbered nextCode() (row.site_code is set), given the new workshop's
    // defaults, inserted, and given a copy of workshop 1's mapping; otherwise
    // the row replaces the workshop numbered row.site_code.
    void save(SiteRow &row, bool inserting) const;
    // The editor's save of a workshop it loaded as `loaded`: only the boxes'
    // columns the user changed are written, and only while the database still
    // holds the loaded value in each; otherwise EditConflict names them (or the
    // workshop deleted meanwhile) and nothing is written. Columns changed
    // elsewhere that the user left alone keep what was stored there.
    void saveChanges(const SiteRow &loaded, const SiteRow &edited) const;
    // A new workshop, saved as above. Returns its number.
    qint64 add(SiteRow row) const;
    // Some columns of one workshop; the names must be columns of site
    // (AppError otherwise), the values are bound.
    void set(qint64 siteCode, const QVariantMap &columns) const;
    // Deletes the workshop and its mapping rows, in one transaction: rows left
    // behind would be taken over by the next workshop that gets the number.
    void remove(qint64 siteCode) const;

    // Workshops whose workbook has gone get the sample workbook.
    void resetMissingWorkbooks(const QString &sample) const;

private:
    TDM &m_dm;
};
