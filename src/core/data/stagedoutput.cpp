#include "data/stagedoutput.h"

#include "data/messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kLockName = u".payroll-output.lock"_s;
const QString kStagingPrefix = u".payroll-staging-"_s;
const QString kPreviousPrefix = u"previous-"_s;

QString withSlash(const QString &folder)
{
    QString f = QDir::fromNativeSeparators(folder);
    return f.endsWith(u'/') ? f : f + u'/';
}

} // namespace

StagedOutput::StagedOutput(const QString &folder) : m_folder(withSlash(folder)), m_lock(m_folder + kLockName)
{
    // A run may take minutes on a large workbook: the lock is stale only when
    // the process that holds it is gone, never for its age.
    m_lock.setStaleLockTime(0);
    if (!m_lock.tryLock(0)) {
        if (m_lock.error() == QLockFile::LockFailedError)
            throw AppError(u"مسير "_s + pathForMessage(m_folder) +
                           u" هم اکنون در دست اجراي ديگري از برنامه است ، پس از پايان آن دوباره سعي کنيد"_s);
        throw AppError(u"در مسير "_s + pathForMessage(m_folder) + u" نمي توان فايل نوشت"_s);
    }
    removeStaleStaging();
}

StagedOutput::~StagedOutput()
{
    m_staging.reset(); // removes the staging folder with whatever is left in it
    m_lock.unlock();
}

void StagedOutput::removeStaleStaging() const
{
    // Only runs that held this folder's lock make these; the lock is ours now,
    // so any that is left belongs to a run that was killed.
    const QDir dir(m_folder);
    const QStringList stale = dir.entryList({kStagingPrefix + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &name : stale)
        QDir(dir.filePath(name)).removeRecursively();
}

QString StagedOutput::stagingPath(const QString &fileName)
{
    if (!m_staging) {
        m_staging = std::make_unique<QTemporaryDir>(m_folder + kStagingPrefix + u"XXXXXX"_s);
        if (!m_staging->isValid()) {
            const QString reason = m_staging->errorString();
            m_staging.reset();
            throw AppError(u"ساختن پوشه موقت در مسير "_s + pathForMessage(m_folder) + u" ممکن نشد : "_s + reason);
        }
    }
    if (!m_files.contains(fileName))
        m_files << fileName;
    return m_staging->filePath(fileName);
}

QString StagedOutput::existing(const QString &fileName) const
{
    if (QFileInfo(m_folder + fileName).isFile())
        return m_folder + fileName;
    // The pair may come as DSKWOR00.DBF from another program.
    const QStringList names = QDir(m_folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &n : names) {
        if (n.compare(fileName, Qt::CaseInsensitive) == 0)
            return m_folder + n;
    }
    return {};
}

void StagedOutput::undo(const QList<Moved> &moves)
{
    for (auto it = moves.crbegin(); it != moves.crend(); ++it)
        QFile::rename(it->to, it->from);
}

void StagedOutput::commit()
{
    if (!m_staging)
        return;
    QList<Moved> moves;
    auto move = [&moves](const QString &from, const QString &to, const QString &named) {
        QFile file(from);
        if (!file.rename(to)) {
            const QString reason = file.errorString();
            undo(moves);
            throw ReplaceError(u"فايل "_s + pathForMessage(named) + u" قابل جايگزيني نمي باشد : "_s + reason, named);
        }
        moves.append({from, to});
    };
    // First every previous file steps aside into the staging folder, then the
    // new ones take their places; a failure anywhere puts everything back.
    for (const QString &name : std::as_const(m_files)) {
        const QString old = existing(name);
        if (!old.isEmpty())
            move(old, m_staging->filePath(kPreviousPrefix + name), old);
    }
    for (const QString &name : std::as_const(m_files))
        move(m_staging->filePath(name), m_folder + name, m_folder + name);
    m_files.clear();
}
