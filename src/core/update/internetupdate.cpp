#include "update/internetupdate.h"

#include "data/apperror.h"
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

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kCurrent = QString::fromUtf16(kCurrentVersion);

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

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
    return !name.isEmpty() && name != u"."_s && name != u".."_s && std::none_of(name.begin(), name.end(), [](QChar c) {
        return c.unicode() < 0x20 || c == u'/' || c == u'\\' || c == u':';
    });
}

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
    while (base.endsWith(u'/'))
        base.chop(1);
    return base;
}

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
        return m_check = stopped(UpdateCheck::Unavailable, u"ارتباط اينترنت شناسايي نگرديد"_s);
    return m_check = fetchDescriptor(base);
}

UpdateCheck InternetUpdate::fetchDescriptor(const QString &base)
{
    const QString ini = m_dm.programPath(u"update.ini"_s);
    const QString sig = m_dm.programPath(u"update.ini.sig"_s);
    if (!m_web.GetInetFile(base + u"/downloads/update_pe.txt"_s, ini, nullptr) ||
        !m_web.GetInetFile(base + u"/downloads/update_pe.txt.sig"_s, sig, nullptr))
        return stopped(UpdateCheck::DescriptorFailed,
                       u"دريافت مشخصات نسخه جديد از سايت ممکن نشد ، بروز رساني انجام نمي شود"_s);
    const QString refused =
        UpdateSignature::verify(readAll(ini), readAll(sig), m_dm.get_parameter_value(u"update_public_key"_s));
    if (!refused.isEmpty())
        return stopped(UpdateCheck::Refused, refused);
    UpdateCheck c{UpdateCheck::UpToDate, UpdateDescriptor::read(ini), {}};
    if (isNewerVersion(c.descriptor.software_version, kCurrent))
        c.status = UpdateCheck::Offered;
    else
        c.message = u"نرم افزار شما بروز مي باشد ، نسخه جديدي در سايت وجود ندارد"_s;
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
    if (sha256Of(archive) != c.descriptor.software_sha256.toLower().toLatin1() ||
        c.descriptor.software_sha256.isEmpty()) {
        ShowInformation(u"فايل بروز رساني دانلود شده آسيب ديده است ، بروز رساني انجام نمي شود"_s);
        return false;
    }
    install(archive, temp);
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
    return temp.path() + u'/';
}

QString InternetUpdate::downloadArchive(const QString &base, const UpdateDescriptor &d, const QString &temp)
{
    if (!isPlainFileName(d.software_file))
        throw AppError(u"نام فايل بروز رساني در فايل مشخصات نسخه معتبر نيست: "_s + quotedValue(d.software_file));
    const QString archive = temp + d.software_file;
    std::unique_ptr<ProgressForm> form = progressForm ? progressForm() : nullptr;
    m_web.GetInetFile(base + u"/downloads/"_s + QString::fromLatin1(QUrl::toPercentEncoding(d.software_file)), archive,
                      form.get());
    form.reset();
    return QFileInfo(archive).isFile() ? archive : QString();
}

void InternetUpdate::install(const QString &archive, const QString &temp)
{
    UpdateArchive::extract_file(archive, temp);
    const QString script = writeScript(temp);
    const QString sqlScript = temp + u"sql_script.sql"_s;
    if (QFileInfo(sqlScript).isFile()) {
        const QString statements = UpdateSql::filter(readAll(sqlScript), kCurrent);
        writeWhole(temp + u"sql_script2.sql"_s, QStringEncoder(QStringEncoder::System).encode(statements));
        try {
            UpdateSql::execute(m_dm, statements);
        } catch (const AppError &) {
            QFile::remove(script);
            throw;
        }
    }
    if (!startScript(script))
        throw AppError(u"اجراي اسکريپت بروز رساني "_s + pathForMessage(script) + u" ممکن نشد ، نسخه جديد نصب نشد"_s);
}

QString InternetUpdate::writeScript(const QString &temp)
{
    const QString list = temp + u"copy_files.txt"_s;
    if (!QFileInfo(list).isFile())
        throw AppError(u"فايل copy_files.txt در فايل بروز رساني وجود ندارد ، بروز رساني انجام نمي شود"_s);
    const QList<CopyEntry> entries = ReplacementScript::parse(readAll(list));
    QStringList bad;
    for (const CopyEntry &e : entries) {
        QString reason = ReplacementScript::refusal(e);
        if (reason.isEmpty() && !QFileInfo(temp + QString(e.file).replace(u'\\', u'/')).isFile())
            reason = u"در فايل بروز رساني وجود ندارد"_s;
        if (!reason.isEmpty())
            bad << quotedValue(e.folder.isEmpty() ? e.file : e.folder + u',' + e.file) + u": "_s + reason;
    }
    if (!bad.isEmpty())
        throw AppError(u"فايل copy_files.txt پذيرفته نشد ، بروز رساني انجام نمي شود:\r\n"_s + bad.join(u"\r\n"_s));
    const bool windows = platform::isWindows();
    const QString script = temp + (windows ? u"update.bat"_s : u"update.sh"_s);
    writeWhole(script, windows ? ReplacementScript::batch(entries, m_dm.programFolder())
                               : ReplacementScript::shell(entries, m_dm.programFolder(), endingProcess));
    return script;
}
