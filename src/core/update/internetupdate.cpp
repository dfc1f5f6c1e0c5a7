/*
 * Looks for a newer signed version on the update server, asks the user, then downloads and
 * installs it. check leaves its outcome in m_check; run goes on only from Offered, through ask,
 * prepareTemp and downloadArchive to the comparison of size and hash, and then to install. install
 * works in a fixed order: unpack, write the replacement script, back up the database, run the SQL,
 * record the version, start the script. Expected stops give a message and false, while other
 * failures are raised as AppError.
 */
#include "update/internetupdate.h"

#include "base/apperror.h"
#include "data/messages.h"
#include "data/platform.h"
#include "data/tdm.h"
#include "update/progressform.h"
#include "update/replacementscript.h"
#include "update/updatearchive.h"
#include "update/updatesignature.h"
#include "update/updatesql.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringEncoder>
#include <QUrl>
#include <algorithm>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kCurrent = QString::fromUtf16(kCurrentVersion);

// An unreadable file and an empty one both give an empty result, so the callers here first check
// that the file exists.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QSaveFile writes beside the target and renames on commit, so a failure at any step leaves the
// earlier file as it was.
void writeWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw AppError(u"نوشتن فايل "_s + pathForMessage(path) + u" ممکن نشد: "_s + quotedValue(f.errorString()));
}

// The archive's name comes from the server: a bare file name, nothing that
// could point the download elsewhere on disk.
bool isPlainFileName(const QString &name)
{
    // "update.zip" passes; "a/b.zip", "C:x" and ".." do not. The colon is refused because on
    // Windows it can name a drive.
    return !name.isEmpty() && name != u"."_s && name != u".."_s && std::none_of(name.begin(), name.end(), [](QChar c) {
        return c.unicode() < 0x20 || c == u'/' || c == u'\\' || c == u':';
    });
}

// Lowercase hex, or empty when the file cannot be read; run has to keep that empty result from
// counting as a match.
QByteArray sha256Of(const QString &path)
{
    QFile f(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!f.open(QIODevice::ReadOnly) || !hash.addData(&f))
        return {};
    return hash.result().toHex();
}

UpdateCheck stopped(UpdateCheck::Status status, const QString &message)
{
    return {status, {}, message};
}

} // namespace

InternetUpdate::InternetUpdate(TDM &dm)
    : startScript(platform::run_hidden), endingProcess(QCoreApplication::applicationPid()), m_dm(dm)
{
}

QString InternetUpdate::baseUrl()
{
    QString base = (server.isEmpty() ? m_dm.get_parameter_value(u"update_url"_s) : server).trimmed();
    if (base.isEmpty())
        return {};
    if (!base.contains(u"://"_s))
        base = u"https://"_s + base;
    // The callers add paths that begin with a slash.
    while (base.endsWith(u'/'))
        base.chop(1);
    return base;
}

// The steps go from cheap to costly and the first failure ends them. Each returned outcome is also
// kept in m_check; when an AppError is raised instead, m_check keeps its earlier value.
UpdateCheck InternetUpdate::check()
{
    const QString base = baseUrl();
    if (base.isEmpty())
        return m_check = stopped(
                   UpdateCheck::NoServer,
                   u"نشاني سايت بروز رساني تعريف نشده است ؛ آن را در منوي \"تنظيمات\" وارد کنيد (update_url)"_s);
    const QUrl url(base);
    if (!url.isValid() || (url.scheme() != u"https"_s && url.scheme() != u"http"_s))
        return m_check = stopped(UpdateCheck::NoServer, u"نشاني سايت بروز رساني معتبر نيست: "_s + quotedValue(base));
    if (!m_web.IsSiteAvailable(base + u"/check_avail.html"_s))
        return m_check = stopped(UpdateCheck::Unavailable, u"ارتباط اينترنت شناسايي نگرديد\r\n"_s + m_web.lastError());
    return m_check = fetchDescriptor(base);
}

UpdateCheck InternetUpdate::fetchDescriptor(const QString &base)
{
    // The descriptor and its signature are small: they are held in memory and
    // checked before a byte of them reaches the disk.
    constexpr qint64 kDescriptorCap = 64 * 1024;
    // The signature is requested only when the descriptor has arrived, so no further request comes
    // between a failure and the reading of lastError.
    const std::optional<QByteArray> descriptor = m_web.fetch(base + u"/downloads/update_pe.txt"_s, kDescriptorCap);
    const std::optional<QByteArray> signature =
        descriptor ? m_web.fetch(base + u"/downloads/update_pe.txt.sig"_s, kDescriptorCap) : std::nullopt;
    if (!descriptor || !signature)
        return stopped(UpdateCheck::DescriptorFailed,
                       u"دريافت مشخصات نسخه جديد از سايت ممکن نشد ، بروز رساني انجام نمي شود: "_s + m_web.lastError());
    // An empty text means accepted. The signature is checked over the bytes as received, before
    // anything is parsed from them.
    const QString refused =
        UpdateSignature::verify(*descriptor, *signature, m_dm.get_parameter_value(u"update_public_key"_s));
    if (!refused.isEmpty())
        return stopped(UpdateCheck::Refused, refused);
    const QString ini = m_dm.programPath(u"update.ini"_s);
    // UpdateDescriptor::read takes a path, so the file must be written before the descriptor can
    // be parsed.
    writeWhole(ini, *descriptor);
    writeWhole(m_dm.programPath(u"update.ini.sig"_s), *signature);
    UpdateCheck c{UpdateCheck::UpToDate, UpdateDescriptor::read(ini), {}};
    const QString offered = c.descriptor.software_version;
    const QString applied = m_dm.get_parameter_value(u"update_applied_version"_s).trimmed();
    // The form is checked before the comparisons below rely on it; install also puts this text
    // into the backup's file name.
    if (!isVersion(offered))
        return stopped(UpdateCheck::Refused, u"نسخه فايل مشخصات معتبر نيست: "_s + quotedValue(offered));
    // Say this build is version 5 and 7 was applied earlier: an offer of 5 is up to date, 6 or 7
    // is refused, and 8 goes on to the size check.
    if (!isNewerVersion(offered, kCurrent)) {
        c.message = u"نرم افزار شما بروز مي باشد ، نسخه جديدي در سايت وجود ندارد"_s;
    } else if (!isNewerVersion(offered, higherVersion(kCurrent, applied))) {
        // A signed descriptor of an older release, served again: its SQL has run already.
        return stopped(UpdateCheck::Refused, u"نسخه "_s + quotedValue(offered) + u" بالاتر از نسخه "_s +
                                                 quotedValue(applied) +
                                                 u" که پيش از اين نصب شده است نيست ، بروز رساني انجام نمي شود"_s);
    } else if (c.descriptor.software_size < 0) {
        // The size is needed twice later: as the limit of the download and for the comparison in
        // run.
        return stopped(UpdateCheck::Refused,
                       u"اندازه فايل بروز رساني (software_size) در فايل مشخصات نسخه نيامده است"_s);
    } else {
        c.status = UpdateCheck::Offered;
    }
    return c;
}

bool InternetUpdate::ask(const UpdateDescriptor &d)
{
    const QString text = u"نسخه "_s + d.software_version + u" آماده دانلود از سايت زلورن مي باشد "_s + u"\r\n"_s +
                         u"نسخه جاري "_s + kCurrent + u" مي باشد "_s + u"\r\n"_s + u"آيا بروز رساني شود؟"_s;
    return MessageDialog(text, TMsgDlgType::mtConfirmation, mbYesNo, 0) == mrYes;
}

bool InternetUpdate::run()
{
    const UpdateCheck c = check();
    if (c.status != UpdateCheck::Offered) {
        ShowInformation(c.message);
        return false;
    }
    if (!ask(c.descriptor))
        return false;
    const QString base = baseUrl();
    const QString temp = prepareTemp();
    const QString archive = downloadArchive(base, c.descriptor, temp);
    if (archive.isEmpty())
        return false;
    // The size comes first because it spares hashing a file of the wrong length. The expected hash
    // is lowered to match toHex, and an empty one is refused, or it would equal the empty result
    // of an unreadable file.
    if (QFileInfo(archive).size() != c.descriptor.software_size ||
        sha256Of(archive) != c.descriptor.software_sha256.toLower().toLatin1() ||
        c.descriptor.software_sha256.isEmpty()) {
        ShowInformation(u"فايل بروز رساني دانلود شده آسيب ديده است ، بروز رساني انجام نمي شود"_s);
        return false;
    }
    // install raises an error unless the script has started, so true is returned only after a
    // start.
    install(archive, temp, c.descriptor.software_version);
    return true;
}

QString InternetUpdate::prepareTemp()
{
    // Whatever an earlier attempt left there goes, so that only this archive's
    // files can be copied into the program folder.
    QDir temp(m_dm.programPath(u"temp"_s));
    if (temp.exists())
        temp.removeRecursively();
    if (!QDir().mkpath(temp.path()))
        throw AppError(u"ساختن پوشه "_s + pathForMessage(temp.path()) + u" ممکن نشد"_s);
    // The closing slash is part of the result: the callers append file names directly.
    return temp.path() + u'/';
}

QString InternetUpdate::downloadArchive(const QString &base, const UpdateDescriptor &d, const QString &temp)
{
    // Checked before the name is joined to the folder, as the download writes to that path.
    if (!isPlainFileName(d.software_file))
        throw AppError(u"نام فايل بروز رساني در فايل مشخصات نسخه معتبر نيست: "_s + quotedValue(d.software_file));
    // The name stays as it is on disk but is percent-encoded in the request: "a b.zip" is asked
    // for as "a%20b.zip".
    const QString archive = temp + d.software_file;
    std::unique_ptr<ProgressForm> form = progressForm ? progressForm() : nullptr;
    // No more than the signed descriptor announces is ever written to disk.
    const bool opened =
        m_web.GetInetFile(base + u"/downloads/"_s + QString::fromLatin1(QUrl::toPercentEncoding(d.software_file)),
                          archive, form.get(), d.software_size);
    // The progress window goes away before any message is shown.
    form.reset();
    if (!opened) {
        ShowInformation(u"دريافت فايل بروز رساني ممکن نشد ، بروز رساني انجام نمي شود: "_s + m_web.lastError());
        return {};
    }
    // Success from GetInetFile is not enough: without a file the download counts as stopped.
    if (!QFileInfo(archive).isFile()) {
        ShowInformation(u"دريافت فايل بروز رساني متوقف شد ، بروز رساني انجام نشد"_s);
        return {};
    }
    return archive;
}

void InternetUpdate::install(const QString &archive, const QString &temp, const QString &version)
{
    UpdateArchive::extract_file(archive, temp);
    // Written before the backup and the SQL because it also checks the list of files: a package
    // with a bad list is refused while the database is still untouched.
    const QString script = writeScript(temp);
    // The database keeps its state of before the update until the script that
    // brings the matching program is running: a new database with the old
    // program would be the worst of both.
    const QString backup = m_dm.programPath(u"payroll.db.before-"_s + version);
    backupDatabase(backup);
    const QString sqlScript = temp + u"sql_script.sql"_s;
    try {
        if (QFileInfo(sqlScript).isFile()) {
            const QString statements = UpdateSql::filter(readAll(sqlScript), kCurrent);
            // The filtered statements are also left in a file, but execute takes them from memory.
            writeWhole(temp + u"sql_script2.sql"_s, QStringEncoder(QStringEncoder::System).encode(statements));
            UpdateSql::execute(m_dm, statements);
        }
        // Recorded only after the SQL has succeeded, and also when the package brings no SQL.
        // fetchDescriptor compares later offers with this value.
        m_dm.set_parameter_value(u"update_applied_version"_s, version);
    } catch (const AppError &) {
        // Left in place, the script could still bring in the new program files although the update
        // had failed.
        QFile::remove(script);
        throw;
    }
    if (!startScript(script)) {
        QFile::remove(script);
        const QString restored = restoreDatabase(backup);
        throw AppError(u"اجراي اسکريپت بروز رساني "_s + pathForMessage(script) + u" ممکن نشد ، نسخه جديد نصب نشد"_s +
                       restored);
    }
}

void InternetUpdate::backupDatabase(const QString &backup)
{
    // VACUUM INTO fails when the target already exists with content, so a copy from an earlier
    // attempt at the same version has to go first.
    QFile::remove(backup);
    try {
        TDM::run(m_dm.common1(), u"VACUUM INTO :path"_s, {{u"path"_s, QDir::toNativeSeparators(backup)}});
        m_dm.common1().finish();
    } catch (const AppError &e) {
        throw AppError(u"نسخه پشتيبان پايگاه داده در "_s + pathForMessage(backup) +
                       u" ساخته نشد ، بروز رساني انجام نمي شود: "_s + quotedValue(e.message()));
    }
}

// Puts the copy made before the SQL back; the text to add to the message.
QString InternetUpdate::restoreDatabase(const QString &backup)
{
    // The name is read before disconnecting because the reconnection needs it.
    const QString db = m_dm.UniConnection1().databaseName();
    m_dm.disconnectDatabase();
    // QFile::copy does not overwrite, so the database file is removed first, and nothing is copied
    // if that fails.
    const bool restored = QFile::remove(db) && QFile::copy(backup, db);
    m_dm.connectDatabase(db);
    if (restored)
        return u" و پايگاه داده به حالت پيش از بروز رساني برگشت"_s;
    return u" ؛ برگرداندن پايگاه داده ممکن نشد ، نسخه پيش از بروز رساني در "_s + pathForMessage(backup) + u" است"_s;
}

QString InternetUpdate::writeScript(const QString &temp)
{
    const QString list = temp + u"copy_files.txt"_s;
    if (!QFileInfo(list).isFile())
        throw AppError(u"فايل copy_files.txt در فايل بروز رساني وجود ندارد ، بروز رساني انجام نمي شود"_s);
    const QList<CopyEntry> entries = ReplacementScript::parse(readAll(list));
    // All refused entries are gathered, so one message names every one of them with its reason.
    QStringList bad;
    for (const CopyEntry &e : entries) {
        QString reason = ReplacementScript::refusal(e);
        // The disk is consulted only for names that refusal accepts. Backslashes become slashes so
        // that "lib\a.dll" is also found on POSIX. The entry's folder is left out because it
        // belongs to the target, not to the unpacked source.
        if (reason.isEmpty() && !QFileInfo(temp + QString(e.file).replace(u'\\', u'/')).isFile())
            reason = u"در فايل بروز رساني وجود ندارد"_s;
        if (!reason.isEmpty())
            bad << quotedValue(e.folder.isEmpty() ? e.file : e.folder + u',' + e.file) + u": "_s + reason;
    }
    if (!bad.isEmpty())
        throw AppError(u"فايل copy_files.txt پذيرفته نشد ، بروز رساني انجام نمي شود:\r\n"_s + bad.join(u"\r\n"_s));
    const bool windows = platform::isWindows();
    const QString script = temp + (windows ? u"update.bat"_s : u"update.sh"_s);
    // Only the shell script gets the process to wait for; the batch file instead retries deleting
    // each old file until it is released.
    writeWhole(script, windows ? ReplacementScript::batch(entries, m_dm.programFolder())
                               : ReplacementScript::shell(entries, m_dm.programFolder(), endingProcess));
    return script;
}
