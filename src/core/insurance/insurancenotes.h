#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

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
