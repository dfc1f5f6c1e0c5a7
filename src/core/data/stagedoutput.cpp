#include "data/stagedoutput.h"

#include "data/messages.h"
#include "data/platform.h"
#include "data/tdm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTemporaryDir>
#include <algorithm>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kLockName = u".payroll-output.lock"_s;
const QString kStagingPrefix = u".payroll-staging-"_s;
const QString kPreviousPrefix = u"previous-"_s;
const QString kJournal = u"journal"_s;

int g_killAfterRenames = -1;

QString withSlash(const QString &folder)
{
    QString f = QDir::fromNativeSeparators(folder);
    return f.endsWith(u'/') ? f : f + u'/';
}

// Whether the file system of `folder` ignores case: one of its names with the
// case of its letters turned around still finds a file.
bool ignoresCase(const QString &folder)
{
    const QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        QString turned = name;
        for (QChar &c : turned)
            c = c.isUpper() ? c.toLower() : c.toUpper();
        if (turned != name && !names.contains(turned))
            return QFileInfo::exists(QDir(folder).filePath(turned));
    }
    return false;
}

QString programFolder()
{
    try {
        return QFileInfo(DM().programFolder()).canonicalFilePath();
    } catch (const AppError &) {
        return {}; // no data module: nothing of the program's to guard
    }
}

bool isProgramFileName(const QString &name, Qt::CaseSensitivity cs)
{
    QStringList own = {u"payroll.db"_s,       u"payroll.db-journal"_s,  u"payroll.db-wal"_s,
                       u"payroll.db-shm"_s,   u"BMIPYROL.DBF"_s,        u"payroll"_s,
                       u"payroll-cli"_s,      u"payroll.exe"_s,         u"payroll-cli.exe"_s,
                       u"payroll-cli-full"_s, u"payroll-cli-full.exe"_s};
    if (QCoreApplication::instance())
        own << QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    for (const QString &o : std::as_const(own)) {
        if (name.compare(o, cs) == 0)
            return true;
    }
    return name.endsWith(u".exe"_s, Qt::CaseInsensitive) || name.endsWith(u".dll"_s, Qt::CaseInsensitive);
}

// The database, the templates, the reports and the executables: a file put
// there by mistake would turn every later run against the office.
bool isProgramFile(const QString &path)
{
    const QString program = programFolder();
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (program.isEmpty() || folder.isEmpty())
        return false;
    if (info.isSymLink() && !info.canonicalFilePath().isEmpty() && isProgramFile(info.canonicalFilePath()))
        return true;
    // Any case first; whether case counts is asked of the disk only for the
    // program's own folders, so that an ordinary destination is never listed.
    auto inside = [&](Qt::CaseSensitivity cs) {
        for (const QString &sub : {u"/bime"_s, u"/reports"_s}) {
            if (folder.compare(program + sub, cs) == 0 || folder.startsWith(program + sub + u'/', cs))
                return true;
        }
        return false;
    };
    const bool there = folder.compare(program, Qt::CaseInsensitive) == 0;
    if (!there && !inside(Qt::CaseInsensitive))
        return false;
    const Qt::CaseSensitivity cs = ignoresCase(folder) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (inside(cs))
        return true;
    if (folder.compare(program, cs) != 0)
        return false;
    return isProgramFileName(info.fileName(), cs) || (info.isFile() && info.isExecutable());
}

// What one commit replaces, written down before its first rename.
struct JournalEntry {
    QString name;     // the new file, in the staging folder until moved
    qint64 size = 0;  // its size when whole
    QString previous; // the file it replaces in the destination; empty when none
};

struct Journal {
    QList<JournalEntry> entries;
    bool back = false; // the commit failed in its own run: only ever undone
};

QByteArray journalBytes(const Journal &j)
{
    QJsonArray files;
    for (const JournalEntry &e : j.entries)
        files.append(QJsonObject{{u"name"_s, e.name}, {u"size"_s, double(e.size)}, {u"previous"_s, e.previous}});
    return QJsonDocument(QJsonObject{{u"files"_s, files}, {u"back"_s, j.back}}).toJson();
}

std::optional<Journal> readJournal(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() > (1 << 20))
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
    if (!doc.isObject() || !doc.object().value(u"files"_s).isArray())
        return std::nullopt;
    Journal j;
    j.back = doc.object().value(u"back"_s).toBool();
    for (const QJsonValue &v : doc.object().value(u"files"_s).toArray()) {
        const QJsonObject o = v.toObject();
        const QString name = o.value(u"name"_s).toString();
        const QString previous = o.value(u"previous"_s).toString();
        if (name.isEmpty() || name.contains(u'/') || previous.contains(u'/'))
            return std::nullopt;
        j.entries.append({name, qint64(o.value(u"size"_s).toDouble(-1)), previous});
    }
    return j;
}

bool writeJournalFile(const QString &path, const Journal &j)
{
    QSaveFile f(path);
    const QByteArray bytes = journalBytes(j);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit() && platform::syncFile(path) &&
           platform::syncFolder(QFileInfo(path).absolutePath());
}

// Finishes the commit a killed run left in `staging`: forward when the journal
// was not turned back and every new file is whole, wherever it now is; back
// otherwise. Each step looks at what is on the disk, so a run killed while
// finishing is finished in its turn. Returns the reason it could not.
QString finishCommit(const QString &folder, const QString &staging, const Journal &j)
{
    const QDir dest(folder), stage(staging);
    auto whole = [&](const JournalEntry &e) {
        const QFileInfo staged(stage.filePath(e.name));
        const QFileInfo placed(dest.filePath(e.name));
        return staged.exists() ? staged.size() == e.size : placed.isFile() && placed.size() == e.size;
    };
    QString reason;
    auto move = [&reason](const QString &from, const QString &to) {
        QFile f(from);
        if (reason.isEmpty() && !f.rename(to))
            reason = pathForMessage(from) + u" : "_s + f.errorString();
    };
    const bool forward = !j.back && std::all_of(j.entries.begin(), j.entries.end(), whole);
    if (forward) {
        for (const JournalEntry &e : j.entries) {
            if (!stage.exists(e.name))
                continue;
            if (!e.previous.isEmpty() && !stage.exists(kPreviousPrefix + e.name) && dest.exists(e.previous))
                move(dest.filePath(e.previous), stage.filePath(kPreviousPrefix + e.name));
            move(stage.filePath(e.name), dest.filePath(e.name));
        }
    } else {
        for (auto e = j.entries.crbegin(); e != j.entries.crend(); ++e) {
            const bool asideOrNone = e->previous.isEmpty() || stage.exists(kPreviousPrefix + e->name);
            if (!stage.exists(e->name) && asideOrNone && dest.exists(e->name))
                move(dest.filePath(e->name), stage.filePath(e->name));
            if (!e->previous.isEmpty() && stage.exists(kPreviousPrefix + e->name))
                move(stage.filePath(kPreviousPrefix + e->name), dest.filePath(e->previous));
        }
    }
    if (reason.isEmpty() && !platform::syncFolder(folder))
        reason = pathForMessage(folder);
    return reason;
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
    m_caseInsensitive = ignoresCase(m_folder);
    finishLeftCommits();
}

StagedOutput::~StagedOutput()
{
    m_staging.reset(); // removes the staging folder with whatever is left in it
    m_lock.unlock();
}

void StagedOutput::killCommitAfterRenames(int renames)
{
    g_killAfterRenames = renames;
}

void StagedOutput::finishLeftCommits() const
{
    // Only runs that held this folder's lock make these; the lock is ours now,
    // so any that is left belongs to a run that was killed. Without a journal
    // it never renamed anything; with one, the journal says how to finish.
    const QDir dir(m_folder);
    const QStringList left = dir.entryList({kStagingPrefix + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &name : left) {
        const QString staging = dir.filePath(name);
        const QString journalPath = staging + u'/' + kJournal;
        if (QFileInfo::exists(journalPath)) {
            const std::optional<Journal> journal = readJournal(journalPath);
            const QString reason = journal ? finishCommit(m_folder, staging, *journal) : u"journal"_s;
            if (!reason.isEmpty())
                throw AppError(u"در مسير "_s + pathForMessage(m_folder) +
                               u" جايگزيني فايل ها در اجراي قبلي نيمه کاره مانده است ("_s +
                               pathForMessage(journalPath) + u") و کامل نشد : "_s + reason +
                               u" ؛ تا رفع آن در اين مسير فايلي نوشته نمي شود"_s);
        }
        QDir(staging).removeRecursively();
    }
}

void StagedOutput::checkDestination(const QString &path)
{
    if (platform::isSpecialFile(path))
        throw AppError(u"مسير "_s + pathForMessage(path) +
                       u" فايل عادي نيست (FIFO ، دستگاه يا سوکت) و جايگزين نمي شود ، نام يا مسير ديگري انتخاب کنيد"_s);
    if (isProgramFile(path))
        throw AppError(u"فايل "_s + pathForMessage(path) +
                       u" از فايل هاي خود نرم افزار است و جايگزين نمي شود ، نام يا مسير ديگري انتخاب کنيد"_s);
}

QString StagedOutput::stagingPath(const QString &fileName)
{
    checkDestination(m_folder + fileName);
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

QString StagedOutput::officeNames(QString text) const
{
    if (!m_staging)
        return text;
    for (const QString &name : m_files) {
        const QString staged = m_staging->filePath(name), path = m_folder + name;
        text.replace(staged, path).replace(QDir::toNativeSeparators(staged), QDir::toNativeSeparators(path));
    }
    return text;
}

QString StagedOutput::existing(const QString &fileName) const
{
    checkDestination(m_folder + fileName);
    // The pair may come as DSKWOR00.DBF from another program: where the file
    // system ignores case that is the same file, and it is named as it is.
    if (m_caseInsensitive) {
        const QStringList names = QDir(m_folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &n : names) {
            if (n.compare(fileName, Qt::CaseInsensitive) == 0)
                return m_folder + n;
        }
    }
    return QFileInfo(m_folder + fileName).isFile() ? m_folder + fileName : QString();
}

bool StagedOutput::undo(const QList<Moved> &moves)
{
    bool all = true;
    for (auto it = moves.crbegin(); it != moves.crend(); ++it)
        all = QFile::rename(it->to, it->from) && all;
    return all;
}

void StagedOutput::syncStaged() const
{
    for (const QString &name : m_files) {
        const QString path = m_staging->filePath(name);
        if (!platform::syncFile(path))
            throw ReplaceError(u"فايل "_s + pathForMessage(m_folder + name) + u" بر روي ديسک نوشته نشد"_s,
                               m_folder + name);
    }
}

void StagedOutput::writeJournal(const QStringList &previous) const
{
    Journal j;
    for (qsizetype i = 0; i < m_files.size(); ++i)
        j.entries.append({m_files[i], QFileInfo(m_staging->filePath(m_files[i])).size(), previous[i]});
    if (!writeJournalFile(m_staging->filePath(kJournal), j))
        throw ReplaceError(u"فايل "_s + pathForMessage(m_folder + m_files.first()) +
                               u" قابل جايگزيني نمي باشد : ثبت فهرست جايگزيني در پوشه موقت ممکن نشد"_s,
                           m_folder + m_files.first());
}

void StagedOutput::commit()
{
    if (!m_staging)
        return;
    QStringList previous;
    for (const QString &name : std::as_const(m_files)) {
        checkDestination(m_folder + name);
        previous << QFileInfo(existing(name)).fileName();
    }
    syncStaged();
    writeJournal(previous);
    QList<Moved> moves;
    const QString journal = m_staging->filePath(kJournal);
    auto killPoint = [&] {
        if (g_killAfterRenames != moves.size())
            return;
        g_killAfterRenames = -1;
        m_staging->setAutoRemove(false); // a killed process cleans nothing up
        throw SimulatedKill{};
    };
    auto move = [&](const QString &from, const QString &to, const QString &named) {
        killPoint();
        QFile file(from);
        if (!file.rename(to)) {
            const QString reason = file.errorString();
            // Turned back first, so that a kill while undoing is undone too.
            Journal back{{}, true};
            for (qsizetype i = 0; i < m_files.size(); ++i)
                back.entries.append({m_files[i], -1, previous[i]});
            writeJournalFile(journal, back);
            if (undo(moves))
                QFile::remove(journal);
            throw ReplaceError(u"فايل "_s + pathForMessage(named) + u" قابل جايگزيني نمي باشد : "_s + reason, named);
        }
        moves.append({from, to});
    };
    // First every previous file steps aside into the staging folder, then the
    // new ones take their places; a failure anywhere puts everything back.
    for (qsizetype i = 0; i < m_files.size(); ++i) {
        if (!previous[i].isEmpty())
            move(m_folder + previous[i], m_staging->filePath(kPreviousPrefix + m_files[i]), m_folder + previous[i]);
    }
    for (const QString &name : std::as_const(m_files))
        move(m_staging->filePath(name), m_folder + name, m_folder + name);
    killPoint();
    platform::syncFolder(m_folder);
    QFile::remove(journal);
    m_files.clear();
}
