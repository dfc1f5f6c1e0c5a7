#pragma once

#include <QList>
#include <QString>
#include <utility>

class TDM;

// One row of a workshop's field mapping, the table dskwor.
struct MappingField {
    qint64 site_code = 0;
    int line_no = 0;
    QString bime_field, descr, excel_col, remarks1;
    bool for_bime = false, enabled = false, dos_convert = false, for_bank = false, for_tax = false, for_paylist = false;
};

// Every statement on the table dskwor.
class MappingStore {
public:
    enum class Use { All, Insurance, Bank, PayList };

    explicit MappingStore(TDM &dm);

    // The workshop's rows for one output, in line order.
    QList<MappingField> forSite(qint64 siteCode, Use use = Use::All) const;
    // The fields the column mapping form lists: the enabled rows of the
    // workshop, only the insurance ones when `insuranceOnly`, in line order.
    QList<MappingField> listed(qint64 siteCode, bool insuranceOnly) const;
    int count(qint64 siteCode) const;
    // The mapping form's save, in one transaction: the columns of the rows the
    // form lists, and of the rows not in use, are cleared, then each pair
    // (field name, letters) is written. Returns how many rows the pairs
    // reached. A database error rolls everything back and is raised.
    int saveColumns(qint64 siteCode, bool insuranceOnly, const QList<std::pair<QString, QString>> &pairs) const;
    // The column letters of one field of a workshop, as stored; empty when none.
    QString columnOf(qint64 siteCode, const QString &field) const;
    // Gives a new workshop a copy of workshop 1's mapping (through the shared
    // query, inside whatever transaction is open). `newCode` is a number the
    // program computed, never typed text.
    void copyTemplate(qint64 newCode) const;
    void removeSite(qint64 siteCode) const;
    // Removes the rows of workshops that no longer exist (left by deletes of
    // earlier versions); returns how many. A new workshop that takes such a
    // number would otherwise get two rows for every field.
    int removeOrphans() const;

private:
    TDM &m_dm;
};
