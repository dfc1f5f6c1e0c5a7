#include "data/rowsnapshot.h"

#include "data/tdm.h"

#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace {

QString quoted(const QString &column)
{
    return u'"' + column + u'"';
}

} // namespace

RowSnapshot::RowSnapshot(const QString &table, const QString &keyColumn, const QVariant &key,
                         const QStringList &columns, const QVariantMap &loaded)
    : m_table(table), m_keyColumn(keyColumn), m_key(key), m_columns(columns), m_loaded(loaded)
{
}

bool RowSnapshot::sameValue(const QVariant &a, const QVariant &b)
{
    const bool emptyA = a.isNull() || a.toString().isEmpty();
    const bool emptyB = b.isNull() || b.toString().isEmpty();
    if (emptyA || emptyB)
        return emptyA == emptyB;
    // Compared as the database shows them: 42 read back as an integer or as text is the same value.
    return a.toString() == b.toString();
}

QStringList RowSnapshot::changedColumns(const QVariantMap &edited) const
{
    QStringList changed;
    for (const QString &c : m_columns) {
        if (!sameValue(edited.value(c), m_loaded.value(c)))
            changed << c;
    }
    return changed;
}

void RowSnapshot::saveChanges(TDM &dm, const QVariantMap &edited, const QString &rowName,
                              const std::function<QString(const QString &)> &caption) const
{
    const QStringList changed = changedColumns(edited);
    dm.inTransaction([&] {
        QStringList names{quoted(m_keyColumn)};
        for (const QString &c : changed)
            names << quoted(c);
        QSqlQuery q(dm.UniConnection1());
        TDM::run(q,
                 u"select "_s + names.join(u", "_s) + u" from "_s + quoted(m_table) + u" where "_s +
                     quoted(m_keyColumn) + u" = :snapshot_key"_s,
                 {{u"snapshot_key"_s, m_key}});
        if (!q.next())
            throw EditConflict(rowName + u" ذخيره نشد : از وقتي آن را باز کرديد جاي ديگري حذف شده است"_s, {}, true);
        QStringList stale, captions;
        for (const QString &c : changed) {
            // Another tab that stored what the user typed is no conflict.
            const QVariant stored = q.value(c);
            if (!sameValue(stored, m_loaded.value(c)) && !sameValue(stored, edited.value(c))) {
                stale << c;
                captions << caption(c);
            }
        }
        q.finish();
        if (!stale.isEmpty())
            throw EditConflict(rowName +
                                   u" ذخيره نشد : از وقتي آن را باز کرديد ، اين ها جاي ديگري تغيير کرده اند : "_s +
                                   captions.join(u" ، "_s) +
                                   u"\r\nآنچه نوشته ايد در صفحه مانده است ؛ براي ديدن مقدار تازه انصراف را بزنيد و "_s
                                   u"دوباره ويرايش کنيد"_s,
                               stale, false);
        if (changed.isEmpty())
            return;
        QStringList sets;
        QVariantMap values{{u"snapshot_key"_s, m_key}};
        for (const QString &c : changed) {
            sets << quoted(c) + u" = :"_s + c;
            values.insert(c, edited.value(c));
        }
        TDM::run(q,
                 u"update "_s + quoted(m_table) + u" set "_s + sets.join(u", "_s) + u" where "_s + quoted(m_keyColumn) +
                     u" = :snapshot_key"_s,
                 values);
    });
}
