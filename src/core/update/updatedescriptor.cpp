/*
 * Reads the update descriptor from an ini file and ranks dotted version numbers. The version
 * functions share one parser, which yields a list of numbers or nothing, so they agree on what
 * counts as malformed.
 */
#include "update/updatedescriptor.h"

#include <QList>
#include <QSettings>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Refuses an empty part, as in "2..1", and any character but ASCII 0 to 9. The limit of nine
// digits keeps toULongLong from overflowing.
std::optional<QList<quint64>> parts(const QString &version)
{
    if (version.isEmpty())
        return std::nullopt;
    QList<quint64> numbers;
    for (const QString &part : version.split(u'.')) {
        bool ok = part.size() <= 9 && !part.isEmpty();
        for (QChar c : part)
            ok = ok && c >= u'0' && c <= u'9';
        if (!ok)
            return std::nullopt;
        numbers << part.toULongLong();
    }
    return numbers;
}

// Negative, zero or positive as a is below, equal to or above b; both valid.
int compare(const QList<quint64> &a, const QList<quint64> &b)
{
    for (qsizetype i = 0; i < qMax(a.size(), b.size()); ++i) {
        // value() gives 0 past the end of the shorter list, so 2.1 equals 2.1.0.
        const quint64 x = a.value(i), y = b.value(i);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

} // namespace

bool isVersion(const QString &version)
{
    return parts(version).has_value();
}

bool isNewerVersion(const QString &offered, const QString &current)
{
    const auto a = parts(offered), b = parts(current);
    // A valid offer beats a malformed current version; equal versions are not newer.
    return a && (!b || compare(*a, *b) > 0);
}

QString higherVersion(const QString &a, const QString &b)
{
    if (!isVersion(a))
        return isVersion(b) ? b : QString();
    // A malformed b is never newer, so a is kept, as it is on a tie.
    return isNewerVersion(b, a) ? b : a;
}

UpdateDescriptor UpdateDescriptor::read(const QString &iniPath)
{
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.beginGroup(u"update"_s);
    UpdateDescriptor d{ini.value(u"software_version"_s).toString().trimmed(),
                       ini.value(u"software_file"_s).toString().trimmed(),
                       ini.value(u"software_sha256"_s).toString().trimmed()};
    bool ok = false;
    const qint64 size = ini.value(u"software_size"_s).toString().trimmed().toLongLong(&ok);
    // A negative size is folded into -1 too, so callers have one value for "unknown".
    d.software_size = ok && size >= 0 ? size : -1;
    return d;
}
