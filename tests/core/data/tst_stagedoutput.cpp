// The staged output: a commit killed between any two renames is finished by
// the next run, and no writer may replace the program's own files or a node
// that is not a regular file.

#include "base/apperror.h"
#include "data/stagedoutput.h"
#include "testfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

using Files = QMap<QString, QByteArray>;

// c.txt has no previous version, so a commit of kNew over kOld moves two files aside and three
// into place.
const Files kOld = {{u"a.txt"_s, "old a"}, {u"b.txt"_s, "old b"}};
const Files kNew = {{u"a.txt"_s, "new a, longer"}, {u"b.txt"_s, "new b, longer"}, {u"c.txt"_s, "new c"}};

// Returns nothing because QVERIFY leaves the function with a plain return. The file is closed, and
// its bytes written out, when f goes out of scope.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The regular files of the folder, hidden ones left out.
Files filesIn(const QString &folder)
{
    Files files;
    for (const QString &name : QDir(folder).entryList(QDir::Files))
        files[name] = bytesOf(QDir(folder).filePath(name));
    return files;
}

// The name starts with a dot, so QDir::Hidden is needed to see the folder at all.
QStringList stagingFolders(const QString &folder)
{
    return QDir(folder).entryList({u".payroll-staging-*"_s}, QDir::Dirs | QDir::Hidden);
}

// Makes the node with an outside tool and returns false if the tool is missing or fails. A bound
// socket leaves its name in the folder after the process ends, which is all the test needs.
bool makeNode(const QString &kind, const QString &path)
{
    QProcess p;
    if (kind == u"fifo"_s)
        p.start(u"mkfifo"_s, {path});
    else
        p.start(u"python3"_s, {u"-c"_s, u"import socket,sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])"_s, path});
    return p.waitForFinished() && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

// A killed run is played inside one process: killCommitAfterRenames makes commit throw
// SimulatedKill after the given number of renames, and the next StagedOutput on the same folder
// stands for the next run.
class TestStagedOutput : public QObject {
    Q_OBJECT

private slots:
    void killedCommitFinished_data();
    void killedCommitFinished();
    void failedRenamePutsBack();
    void unreadableJournalRefusesFolder();
    void refusedDestinations_data();
    void refusedDestinations();
    void caseOnlyWhereIgnored();
};

void TestStagedOutput::killedCommitFinished_data()
{
    QTest::addColumn<int>("renames");
    QTest::addColumn<bool>("torn"); // a new file cut short on the disk before the next run
    QTest::addColumn<bool>("expectNew");
    // Two previous files step aside, three new ones take their places: five renames.
    for (int n = 0; n <= 5; ++n)
        QTest::addRow("killed after %d renames", n) << n << false << true;
    // A new file cut short cannot be put in place, so the whole commit is taken back and the
    // previous files return, whatever had moved by then.
    QTest::newRow("torn, nothing renamed") << 0 << true << false;
    QTest::newRow("torn, one aside") << 1 << true << false;
    // Four renames are two files set aside plus a.txt and b.txt in place. A fifth would move c.txt
    // out of the staging folder, where the test looks for it to cut it.
    QTest::newRow("torn, two new in place") << 4 << true << false;
}

void TestStagedOutput::killedCommitFinished()
{
    QFETCH(int, renames);
    QFETCH(bool, torn);
    QFETCH(bool, expectNew);
    TestFolder program;
    QTemporaryDir dest;
    for (auto it = kOld.begin(); it != kOld.end(); ++it)
        writeFile(dest.filePath(it.key()), it.value());
    {
        StagedOutput out(dest.path());
        for (auto it = kNew.begin(); it != kNew.end(); ++it)
            writeFile(out.stagingPath(it.key()), it.value());
        // Set before commit is called, as it decides at which rename that commit stops.
        StagedOutput::killCommitAfterRenames(renames);
        QVERIFY_THROWS_EXCEPTION(StagedOutput::SimulatedKill, out.commit());
    }
    // The object has been destroyed by now, yet the staging folder must still be there: after a
    // kill it is what the next run works from.
    QCOMPARE(stagingFolders(dest.path()).size(), 1);
    if (torn) {
        // c.txt is moved last: it is still in the staging folder.
        const QString staged = dest.filePath(stagingFolders(dest.path()).first() + u"/c.txt"_s);
        QFile f(staged);
        // ReadWrite keeps the contents, where WriteOnly alone would empty the file. The resize
        // then leaves "ne" of the five bytes "new c".
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.resize(2));
    }
    // The next run fails before its own commit: the left one is finished all the same.
    {
        StagedOutput next(dest.path());
        writeFile(next.stagingPath(u"a.txt"_s), "never committed");
    }
    // The whole folder is compared, so c.txt must be absent when the old files come back, and the
    // text "never committed" must not turn up in a.txt.
    QCOMPARE(filesIn(dest.path()), expectNew ? kNew : kOld);
    QVERIFY(stagingFolders(dest.path()).isEmpty());
}

void TestStagedOutput::failedRenamePutsBack()
{
    TestFolder program;
    QTemporaryDir dest;
    writeFile(dest.filePath(u"a.txt"_s), "old a");
    // The folder b.txt is not empty, and a.txt is part of the same commit: when b.txt cannot be
    // replaced, a.txt must be found with its old bytes.
    QVERIFY(QDir().mkpath(dest.filePath(u"b.txt/inner"_s))); // a folder no file can replace
    {
        StagedOutput out(dest.path());
        writeFile(out.stagingPath(u"a.txt"_s), "new a");
        writeFile(out.stagingPath(u"b.txt"_s), "new b");
        try {
            out.commit();
            QFAIL("the commit replaced a folder");
        } catch (const ReplaceError &e) {
            // The error names the destination that could not be replaced, not the staged file.
            QCOMPARE(e.path(), dest.filePath(u"b.txt"_s));
        }
    }
    {
        StagedOutput next(dest.path());
    } // nothing left to finish
    QCOMPARE(bytesOf(dest.filePath(u"a.txt"_s)), QByteArray("old a"));
    QVERIFY(QFileInfo(dest.filePath(u"b.txt/inner"_s)).isDir());
    QVERIFY(stagingFolders(dest.path()).isEmpty());
}

void TestStagedOutput::unreadableJournalRefusesFolder()
{
    TestFolder program;
    QTemporaryDir dest;
    // The name has to match the pattern of the staging folders, or the folder would not be taken
    // for a left commit.
    const QString staging = dest.filePath(u".payroll-staging-abc123"_s);
    QVERIFY(QDir().mkpath(staging));
    writeFile(staging + u"/previous-a.txt"_s, "old a");
    writeFile(staging + u"/journal"_s, "{ not json");
    // Twice, because the first refusal must not clear the folder away and so let the second run
    // through.
    for (int run = 0; run < 2; ++run) {
        try {
            // The refusal comes from opening the folder, before a writer can stage anything.
            StagedOutput out(dest.path());
            QFAIL("a folder with an unfinished commit was written to");
        } catch (const AppError &e) {
            QVERIFY2(e.message().contains(u"نيمه کاره"_s) && e.message().contains(u"journal"_s),
                     qPrintable(e.message()));
        }
    }
    // Nothing read was thrown away.
    QCOMPARE(bytesOf(staging + u"/previous-a.txt"_s), QByteArray("old a"));
}

void TestStagedOutput::refusedDestinations_data()
{
    QTest::addColumn<QString>("where"); // "program" or "other"
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("node"); // "", "fifo" or "socket": made there first
    // Part of the expected message; an empty text means that the write must succeed.
    QTest::addColumn<QString>("refusal");
    const QString own = u"از فايل هاي خود نرم افزار"_s;
    const QString special = u"فايل عادي نيست"_s;
    QTest::newRow("database") << "program"
                              << "payroll.db"
                              << "" << own;
    QTest::newRow("insurance template") << "program"
                                        << "bime/dskwor00.dbf"
                                        << "" << own;
    // This file is not one of the templates, so a check against a list of existing names would let
    // it through: the folder as a whole is closed to writers.
    QTest::newRow("new file among the templates") << "program"
                                                  << "bime/other.dbf"
                                                  << "" << own;
    QTest::newRow("melli's template") << "program"
                                      << "BMIPYROL.DBF"
                                      << "" << own;
    QTest::newRow("report folder") << "program"
                                   << "reports/paylist.pdf"
                                   << "" << own;
    QTest::newRow("command-line tool") << "program"
                                       << "payroll-cli"
                                       << "" << own;
    // Refused by name on any platform, so the row holds where the tests run on another system too.
    QTest::newRow("program on Windows") << "program"
                                        << "payroll.exe"
                                        << "" << own;
    QTest::newRow("fifo") << "other"
                          << "out.txt"
                          << "fifo" << special;
    QTest::newRow("socket") << "other"
                            << "out.txt"
                            << "socket" << special;
    // The program folder itself is open to writers; it is the program's own names and subfolders
    // that are refused.
    QTest::newRow("other name in program folder") << "program"
                                                  << "bank.txt"
                                                  << ""
                                                  << "";
    QTest::newRow("case differs on a case-sensitive disk") << "program"
                                                           << "PAYROLL.DB"
                                                           << ""
                                                           << "";
}

void TestStagedOutput::refusedDestinations()
{
    QFETCH(QString, where);
    QFETCH(QString, name);
    QFETCH(QString, node);
    QFETCH(QString, refusal);
    TestFolder program;
    QTemporaryDir other;
    // The path of a TestFolder already ends with a slash, the one of a QTemporaryDir does not.
    const QString path = (where == u"program"_s ? program.path() : other.path() + u'/') + name;
    if (!node.isEmpty())
        QVERIFY(makeNode(node, path));
    const QByteArray before = node.isEmpty() ? bytesOf(path) : QByteArray(); // a FIFO would block
    const QFileInfo info(path);
    // Goes the way of a real writer: open the folder, ask for an existing file, stage, commit. The
    // refusal may come at any of these steps, as long as it is an AppError.
    auto write = [&] {
        StagedOutput out(info.absolutePath());
        out.existing(info.fileName());
        writeFile(out.stagingPath(info.fileName()), "bank file");
        out.commit();
    };
    if (refusal.isEmpty()) {
        write();
        QCOMPARE(bytesOf(path), QByteArray("bank file"));
        return;
    }
    try {
        write();
        QFAIL("written over a file the program must keep");
    } catch (const AppError &e) {
        QVERIFY2(e.message().contains(refusal), qPrintable(e.message()));
    }
    // A refused file must keep its bytes. A fifo or socket must still exist and not have become a
    // regular file.
    if (node.isEmpty())
        QCOMPARE(bytesOf(path), before);
    else
        QVERIFY(!QFileInfo(path).isFile() && QFileInfo::exists(path));
    // A device is refused as well, here by the check alone, without opening a staging folder in
    // /dev.
    QVERIFY_THROWS_EXCEPTION(AppError, StagedOutput::checkDestination(u"/dev/null"_s));
}

void TestStagedOutput::caseOnlyWhereIgnored()
{
    // The temporary folder is on a case-sensitive disk here: another program's
    // DSKWOR00.DBF is a different file from dskwor00.dbf and stays.
    TestFolder program;
    QTemporaryDir dest;
    writeFile(dest.filePath(u"DSKWOR00.DBF"_s), "other program");
    // Just the upper-case file was written, so finding it under the lower-case name means that the
    // disk ignores case and the test has nothing to show.
    if (QFileInfo::exists(dest.filePath(u"dskwor00.dbf"_s)))
        QSKIP("this disk ignores case");
    StagedOutput out(dest.path());
    // An empty answer means no file to replace: a name that differs in case does not count on this
    // disk.
    QCOMPARE(out.existing(u"dskwor00.dbf"_s), QString());
    writeFile(out.stagingPath(u"dskwor00.dbf"_s), "ours");
    out.commit();
    // Both files must now stand side by side, each with its own contents.
    QCOMPARE(bytesOf(dest.filePath(u"DSKWOR00.DBF"_s)), QByteArray("other program"));
    QCOMPARE(bytesOf(dest.filePath(u"dskwor00.dbf"_s)), QByteArray("ours"));
}

// Files and processes are all the tests use, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestStagedOutput)
#include "tst_stagedoutput.moc"
