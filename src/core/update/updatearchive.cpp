/*
 * Unpacks a zip archive through libzip in two passes. The first collects and checks the name of
 * each entry, so a refused name throws before a file or folder is made. The second walks the same
 * list by index, making folders and streaming files to disk. Failures surface as AppError, and the
 * unique_ptr aliases close the entry and the archive on the way out. Files finished before a
 * failure in the second pass stay on disk.
 */
#include "update/updatearchive.h"

#include "base/apperror.h"
#include "data/messages.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <memory>
#include <zip.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using Archive = std::unique_ptr<zip_t, decltype(&zip_discard)>;
using Entry = std::unique_ptr<zip_file_t, decltype(&zip_fclose)>;

AppError archiveError(const QString &file, const QString &reason)
{
    return AppError(u"باز کردن فايل بروز رساني "_s + pathForMessage(file) + u" ممکن نشد: "_s + quotedValue(reason));
}

Archive openArchive(const QString &file_name)
{
    int error = 0;
    // The deleter is zip_discard, not zip_close, because the archive is only read and there is
    // nothing to write back.
    Archive archive(zip_open(QFile::encodeName(file_name).constData(), ZIP_RDONLY, &error), zip_discard);
    if (!archive) {
        zip_error_t e;
        // No archive handle exists to ask for a message here, only the plain code. The text is
        // copied into a QString before zip_error_fini releases it.
        zip_error_init_with_code(&e, error);
        const QString reason = QString::fromUtf8(zip_error_strerror(&e));
        zip_error_fini(&e);
        throw archiveError(file_name, reason);
    }
    return archive;
}

QString entryName(zip_t *archive, zip_uint64_t index)
{
    // A null name becomes the empty string, which isSafeEntry refuses, so an unreadable entry
    // stops the whole extraction.
    const char *name = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
    return name ? QString::fromUtf8(name) : QString();
}

// Every name first: an archive with one bad name extracts nothing at all.
QStringList checkedNames(zip_t *archive, const QString &file_name)
{
    QStringList names;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString name = entryName(archive, zip_uint64_t(i));
        if (!UpdateArchive::isSafeEntry(name))
            throw AppError(u"فايل بروز رساني "_s + pathForMessage(file_name) +
                           u" نامي دارد که بيرون از پوشه temp قرار مي گيرد ، بروز رساني انجام نمي شود: "_s +
                           quotedValue(name));
        // Nothing is skipped, so a name's position in the list is also its index in the archive;
        // extract_file opens entries by that position.
        names << name;
    }
    return names;
}

void extractEntry(zip_t *archive, zip_uint64_t index, const QString &target, const QString &file_name)
{
    Entry entry(zip_fopen_index(archive, index, 0), zip_fclose);
    if (!entry)
        throw archiveError(file_name, QString::fromUtf8(zip_strerror(archive)));
    QDir().mkpath(QFileInfo(target).absolutePath());
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a throw before
    // then leaves an existing target as it was.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        throw AppError(u"ساختن فايل "_s + pathForMessage(target) + u" ممکن نشد: "_s + quotedValue(out.errorString()));
    char buffer[64 * 1024];
    zip_int64_t n;
    while ((n = zip_fread(entry.get(), buffer, sizeof buffer)) > 0) {
        if (out.write(buffer, n) != n)
            throw AppError(u"نوشتن فايل "_s + pathForMessage(target) + u" ممکن نشد: "_s +
                           quotedValue(out.errorString()));
    }
    // The loop ends both at the end of the data (0) and on a read error (-1); only this check
    // tells them apart and keeps a truncated file from being committed.
    if (n < 0)
        throw archiveError(file_name, QString::fromUtf8(zip_file_strerror(entry.get())));
    if (!out.commit())
        throw AppError(u"نوشتن فايل "_s + pathForMessage(target) + u" ممکن نشد: "_s + quotedValue(out.errorString()));
}

} // namespace

namespace UpdateArchive {

bool isSafeEntry(const QString &name)
{
    const QString n = QString(name).replace(u'\\', u'/');
    // The colon refuses drive forms such as "C:x", which have no leading slash.
    if (n.isEmpty() || n.startsWith(u'/') || n.contains(u':'))
        return false;
    for (const QString &part : n.split(u'/')) {
        // Whole parts are compared: "a..b/c" passes, while "a/../b" is refused although it would
        // stay inside.
        if (part == u".."_s)
            return false;
    }
    // What is left can only point inside; the cleaned path shows it once more.
    const QString clean = QDir::cleanPath(n);
    return !clean.startsWith(u"../"_s) && clean != u".."_s && !QDir::isAbsolutePath(clean);
}

void extract_file(const QString &file_name, const QString &path)
{
    Archive archive = openArchive(file_name);
    const QStringList names = checkedNames(archive.get(), file_name);
    const QString folder = QDir(path).absolutePath() + u'/';
    for (int i = 0; i < names.size(); ++i) {
        QString name = names[i];
        // The same replacement as in isSafeEntry, so the path written is the path that was
        // checked.
        name.replace(u'\\', u'/');
        if (name.endsWith(u'/')) {
            QDir().mkpath(folder + name);
            continue;
        }
        extractEntry(archive.get(), zip_uint64_t(i), folder + name, file_name);
    }
}

} // namespace UpdateArchive
