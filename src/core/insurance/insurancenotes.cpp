/*
 * Collects the notes on workbook values and turns them into message lines. InsuranceNotes keeps
 * single notes up to a limit, while InsuranceNoteGroups merges those with the same field and
 * reason into one line each.
 */
#include "insurance/insurancenotes.h"

#include "data/messages.h"

using namespace Qt::Literals::StringLiterals;

QString InsuranceNote::line() const
{
    QString where = u"رديف "_s + QString::number(row);
    if (!field.isEmpty())
        where += u" ، "_s + ltrIsolate(field) + (descr.isEmpty() ? QString() : u" ("_s + descr + u')');
    // A note on a whole row has no field, hence no value to quote.
    const QString found = field.isEmpty() ? QString() : quotedValue(text) + u' ';
    return where + u" : "_s + found + reason + (detail.isEmpty() ? QString() : u' ' + detail);
}

void InsuranceNoteGroups::add(const InsuranceNote &note)
{
    // Notes merge only when the reason is identical, so figures of a single record belong in
    // detail. The line break keeps field and reason apart.
    const QString key = note.field + u'\n' + note.reason;
    auto it = m_index.constFind(key);
    if (it == m_index.constEnd()) {
        // The size before the append is the new group's position.
        it = m_index.insert(key, groups.size());
        groups.append({note.field, note.descr, note.reason, 0, {}});
    }
    InsuranceNoteGroup &g = groups[*it];
    ++g.records;
    if (g.first.size() < shown)
        g.first.append(note);
    // A set, so a row with notes in three groups counts once in records().
    m_rows.insert(note.row);
}

QStringList InsuranceNoteGroups::lines() const
{
    QStringList out;
    for (const InsuranceNoteGroup &g : groups)
        out << g.line();
    return out;
}

QString InsuranceNoteGroup::line() const
{
    QString what =
        field.isEmpty() ? QString() : ltrIsolate(field) + (descr.isEmpty() ? QString() : u" ("_s + descr + u')');
    what += (what.isEmpty() ? QString() : u" : "_s) + reason;
    QStringList rows;
    for (const InsuranceNote &n : first) {
        rows << u"رديف "_s + QString::number(n.row) +
                    (n.id1.trimmed().isEmpty() ? QString() : u" ("_s + quotedValue(n.id1.trimmed()) + u')');
    }
    QString where = rows.join(u" ، "_s);
    // With 8 records, 5 are listed and "3 more" is added.
    if (records > first.size())
        where += u" و "_s + QString::number(records - first.size()) + u" رکورد ديگر"_s;
    return what + u" ، در "_s + QString::number(records) + u" رکورد : "_s + where;
}

InsuranceNoteGroups group_insurance_notes(const QList<InsuranceNote> &notes)
{
    InsuranceNoteGroups groups;
    for (const InsuranceNote &n : notes)
        groups.add(n);
    return groups;
}

void InsuranceNotes::add(InsuranceNote note)
{
    // Of 53 notes, 50 are kept and more becomes 3.
    if (first.size() < kept)
        first.append(std::move(note));
    else
        ++more;
}

QStringList InsuranceNotes::lines() const
{
    QStringList out;
    for (const InsuranceNote &n : first)
        out << n.line();
    if (more > 0)
        out << u"و "_s + QString::number(more) + u" مورد ديگر"_s;
    return out;
}
