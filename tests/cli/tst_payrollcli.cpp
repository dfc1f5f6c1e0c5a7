// payroll-cli as an office runs it: help, the database steps before a
// command, and the insurance pair kept whole against a full disk, a second
// run into the same folder and a run that is killed.

#include "clirun.h"
#include "dbase/dbftable.h"
#include "insurancefixture.h"
#include "scripteddialogs.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <signal.h>
#include <sys/resource.h>

namespace {

using Run = CliRun;

const QString kSuccess = u"با موفقيت انجام شد"_s;

Run finish(QProcess &p)
{
    return finishCli(p);
}

void start(QProcess &p, const QStringList &args, const QString &workingDir = QString())
{
    startCli(p, args, workingDir);
}

Run cli(const QStringList &args, const QString &workingDir = QString())
{
    return runCli(args, workingDir);
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

int records(const QString &folder, const QString &name)
{
    DbfTable t;
    t.open(folder, name, true);
    return t.recordCount();
}

// A program folder with the test workshop 2, closed for the child processes.
struct CliFolder {
    TestFolder folder;
    ScriptedDialogs dialogs;
    CliFolder()
    {
        folder.connect();
        addTestWorkshop(folder.dm());
        folder.dm().disconnectDatabase();
    }
    QStringList insurance(const QString &workbook, const QString &dest, const QStringList &more = {}) const
    {
        return QStringList{u"--program-folder"_s, folder.path(), u"--yes"_s,    u"insurance"_s,
                           u"--site"_s,           u"2"_s,        u"--ym"_s,     u"140309"_s,
                           u"--kind"_s,           u"1"_s,        u"--listno"_s, u"1"_s,
                           u"--workbook"_s,       workbook,      u"--dest"_s,   dest} +
               more;
    }
    QStringList small(const QString &dest) const
    {
        return insurance(TestFolder::testData(u"insurance/payroll.xlsx"_s), dest,
                         {u"--start"_s, u"4"_s, u"--end"_s, u"7"_s});
    }
    QStringList large(const QString &workbook, const QString &dest) const
    {
        return insurance(workbook, dest, {u"--start"_s, u"4"_s, u"--smart-end"_s});
    }
};

// A payroll of `employees` rows in the test workshop's columns, by xlsxwriter.
QString largeWorkbook(const QTemporaryDir &dir, int employees)
{
    const QString path = dir.filePath(u"large.xlsx"_s);
    if (QFileInfo::exists(path))
        return path;
    QProcess p;
    p.start(u"/usr/bin/python3"_s, {QStringLiteral(PAYROLL_SOURCE_DIR) + u"/bench/insurance/gen_payroll.py"_s, path,
                                    QString::number(employees)});
    p.waitForFinished(120000);
    return p.exitCode() == 0 ? path : QString();
}

// The pair in a folder as one value: both files, byte for byte.
QByteArray pairOf(const QString &folder)
{
    return bytesOf(folder + u"/dskwor00.dbf"_s) + '|' + bytesOf(folder + u"/dskkar00.dbf"_s);
}

// A whole pair: the header counts exactly the records beside it.
bool pairIsWhole(const QString &folder)
{
    DbfTable h;
    h.open(folder, u"dskkar00.dbf"_s, true);
    if (h.recordCount() != 1)
        return false;
    h.go(0);
    return h.fieldNumber(u"DSK_NUM"_s) == records(folder, u"dskwor00.dbf"_s);
}

bool waitFor(const std::function<bool()> &condition, int ms)
{
    for (int waited = 0; waited < ms; waited += 2) {
        if (condition())
            return true;
        QThread::msleep(2);
    }
    return false;
}

bool hasStaging(const QString &folder)
{
    return !QDir(folder).entryList({u".payroll-staging-*"_s}, QDir::Dirs | QDir::Hidden).isEmpty();
}

} // namespace

class TstPayrollCli : public QObject {
    Q_OBJECT

private slots:
    void help()
    {
        Run r = cli({u"help"_s});
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.contains(u"insurance --site N"_s) && r.err.isEmpty());
        r = cli({u"insurance"_s, u"--help"_s});
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.startsWith(u"usage: payroll-cli [--program-folder DIR] insurance --site N"_s));
        r = cli({});
        QCOMPARE(r.status, 2);
        QVERIFY(r.out.isEmpty() && r.err.contains(u"usage"_s));
    }

    void lightFrontHandsOverWhatDraws()
    {
        // Every command is listed and runs from payroll-cli, but only the ones
        // that draw or reach a server load QtGui or QtNetwork.
        Run r = cli({u"help"_s});
        QVERIFY(r.out.contains(u"\n  report "_s) && r.out.contains(u"\n  update "_s));
        r = cli({u"report"_s, u"--help"_s});
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.startsWith(u"usage: payroll-cli [--program-folder DIR] report "_s));
        r = cli({u"insurance-print"_s, u"none.dbf"_s});
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.startsWith(u"فايل PDF بايد داده شود (--pdf)"_s));
#ifdef Q_OS_LINUX
        const auto loaded = [](const QStringList &args) {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(u"LD_DEBUG"_s, u"files"_s);
            p.setProcessEnvironment(env);
            p.start(cliPath(), args);
            p.waitForFinished();
            return QString::fromLocal8Bit(p.readAllStandardError());
        };
        const QString light = loaded({u"version"_s});
        QVERIFY(light.contains(u"libQt6Core"_s));
        QVERIFY(!light.contains(u"libQt6Gui"_s) && !light.contains(u"libQt6Network"_s));
        QVERIFY(loaded({u"report"_s, u"--help"_s}).contains(u"libQt6Gui"_s));
#endif
    }

    void upgradeRefusesAMissingDatabase()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"none.db"_s);
        const Run r = cli({u"db-upgrade"_s, path});
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.contains(u"وجود ندارد"_s));
        QVERIFY(!QFileInfo::exists(path));
    }

    void freshProgramFolder()
    {
        // The shipped workshop needs no workbook option: the start-up steps
        // point it at the sample, and a destination that does not exist is made.
        TestFolder folder;
        QTemporaryDir out;
        const QString dest = out.filePath(u"1403/09"_s);
        const Run r = cli(
            {u"--program-folder"_s, folder.path(), u"--yes"_s, u"insurance"_s, u"--site"_s, u"1"_s, u"--dest"_s, dest});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QVERIFY(r.err.contains(kSuccess));
        QVERIFY(r.out.contains(u"تعداد کارکنان : "_s) && r.out.contains(u"حق بيمه سهم بيمه شده : "_s));
        QVERIFY(pairIsWhole(dest));
    }

    void unknownWorkshopFirst()
    {
        CliFolder f;
        const Run r =
            cli({u"--program-folder"_s, f.folder.path(), u"insurance"_s, u"--site"_s, u"99"_s, u"--ym"_s, u"1403"_s});
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.startsWith(u"کد کارگاه وجود ندارد ، از ليست انتخاب کنيد"_s));
    }

    void relativePathsAndPersianDigits()
    {
        // Paths are stored whole; options take the digits a Persian keyboard types.
        CliFolder f;
        QTemporaryDir work;
        QVERIFY(QFile::copy(TestFolder::testData(u"insurance/payroll.xlsx"_s), work.filePath(u"book.xlsx"_s)));
        const Run r = cli({u"--program-folder"_s,
                           f.folder.path(),
                           u"--yes"_s,
                           u"insurance"_s,
                           u"--site"_s,
                           u"\u06F2"_s,
                           u"--ym"_s,
                           u"\u06F1\u06F4\u06F0\u06F3/\u06F0\u06F9"_s,
                           u"--kind"_s,
                           u"\u06F1"_s,
                           u"--listno"_s,
                           u"\u06F1"_s,
                           u"--workbook"_s,
                           u"book.xlsx"_s,
                           u"--start"_s,
                           u"\u06F4"_s,
                           u"--end"_s,
                           u"\u06F7"_s,
                           u"--dest"_s,
                           u"out"_s},
                          work.path());
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(records(work.filePath(u"out"_s), u"dskwor00.dbf"_s), 4);
        f.folder.connect();
        QSqlQuery q(f.folder.dm().UniConnection1());
        TDM::run(q, u"select excel_file, dest, ym, start_no from site where site_code = 2"_s);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QDir::toNativeSeparators(work.filePath(u"book.xlsx"_s)));
        QCOMPARE(q.value(1).toString(), QDir::toNativeSeparators(work.filePath(u"out"_s)));
        QCOMPARE(q.value(2).toString(), u"140309"_s);
        QCOMPARE(q.value(3).toString(), u"4"_s);
    }

    void previousPairSurvives_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("No to the replace question") << u"no"_s;
        QTest::newRow("no workbook at all") << u"garbage"_s;
        QTest::newRow("a wrong password") << u"password"_s;
        QTest::newRow("a faulty row") << u"row"_s;
    }
    void previousPairSurvives()
    {
        QFETCH(QString, failure);
        CliFolder f;
        QTemporaryDir dest, work;
        QCOMPARE(cli(f.small(dest.path())).status, 0);
        const QByteArray before = pairOf(dest.path());
        QStringList args = f.small(dest.path());
        args[args.indexOf(u"140309"_s)] = u"140310"_s; // a run that would change every record
        if (failure == u"no"_s)
            args.removeAll(u"--yes"_s); // no terminal: every question is answered No
        if (failure == u"garbage"_s)
            args[args.indexOf(u"--workbook"_s) + 1] = f.folder.file(u"payroll.db"_s);
        if (failure == u"password"_s) {
            QFile file(work.filePath(u"password"_s));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("wrong\n");
            file.close();
            args[args.indexOf(u"--workbook"_s) + 1] = TestFolder::testData(u"sheets/encrypted/agile.xlsx"_s);
            args << u"--password-file"_s << file.fileName();
        }
        if (failure == u"row"_s)
            args[args.indexOf(u"--end"_s) + 1] = u"20"_s;
        const Run r = cli(args);
        QCOMPARE(r.status, 1);
        QVERIFY(!r.err.contains(kSuccess));
        QCOMPARE(pairOf(dest.path()), before);
        QCOMPARE(entries(dest.path()), (QStringList{u"dskkar00.dbf"_s, u"dskwor00.dbf"_s}));
    }

    void folderInUse()
    {
        // Another run holds the folder: this one says so and touches nothing.
        CliFolder f;
        QTemporaryDir dest;
        QCOMPARE(cli(f.small(dest.path())).status, 0);
        const QByteArray before = pairOf(dest.path());
        QLockFile other(dest.filePath(u".payroll-output.lock"_s));
        QVERIFY(other.tryLock(0));
        const Run r = cli(f.small(dest.path()));
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(u"در دست اجراي ديگري از برنامه است"_s), qPrintable(r.err));
        QCOMPARE(pairOf(dest.path()), before);
    }

    void twoRunsAtOnce()
    {
        // The first run is held still while it holds the folder, so that the
        // second meets it there however fast the machine is.
        CliFolder f;
        QTemporaryDir work, dest;
        const QString book = largeWorkbook(work, 8000);
        QVERIFY(!book.isEmpty());
        QCOMPARE(cli(f.small(dest.path())).status, 0);
        QProcess first;
        start(first, f.large(book, dest.path()));
        QVERIFY(waitFor([&] { return QFileInfo::exists(dest.filePath(u".payroll-output.lock"_s)); }, 60000));
        ::kill(pid_t(first.processId()), SIGSTOP);
        const Run second = cli(f.small(dest.path()));
        ::kill(pid_t(first.processId()), SIGCONT);
        const Run one = finish(first);
        QCOMPARE(second.status, 1);
        QVERIFY2(second.err.contains(u"در دست اجراي ديگري از برنامه است"_s), qPrintable(second.err));
        QVERIFY2(one.status == 0, qPrintable(one.err));
        QCOMPARE(records(dest.path(), u"dskwor00.dbf"_s), 8000);
        QVERIFY(pairIsWhole(dest.path()));
    }

    void killedRun()
    {
        // A run killed while it writes leaves the previous pair; the next run
        // clears what the killed one left.
        CliFolder f;
        QTemporaryDir work, dest;
        const QString book = largeWorkbook(work, 8000);
        QVERIFY(!book.isEmpty());
        QCOMPARE(cli(f.small(dest.path())).status, 0);
        const QByteArray before = pairOf(dest.path());
        bool killed = false;
        // A run may end before the test sees it write: then it is tried again.
        for (int attempt = 0; attempt < 5 && !killed; ++attempt) {
            QProcess run;
            start(run, f.large(book, dest.path()));
            waitFor([&] { return hasStaging(dest.path()) || run.waitForFinished(0); }, 60000);
            killed = run.state() != QProcess::NotRunning && hasStaging(dest.path());
            run.kill();
            run.waitForFinished();
            if (!killed)
                QCOMPARE(cli(f.small(dest.path())).status, 0); // back to the small pair
        }
        QVERIFY(killed);
        QCOMPARE(pairOf(dest.path()), before);
        QVERIFY(hasStaging(dest.path()));

        QCOMPARE(cli(f.small(dest.path())).status, 0);
        QCOMPARE(entries(dest.path()), (QStringList{u"dskkar00.dbf"_s, u"dskwor00.dbf"_s}));
    }

    void workshops()
    {
        TestFolder folder;
        const QStringList base{u"--program-folder"_s, folder.path()};
        auto run = [&](const QStringList &args) { return cli(base + args); };
        auto mappingRows = [&](int site) {
            folder.connect();
            QSqlQuery q(folder.dm().UniConnection1());
            TDM::run(q, u"select count(*) from dskwor where site_code = :s"_s, {{u"s"_s, site}});
            q.next();
            const int n = q.value(0).toInt();
            q.finish();
            folder.dm().disconnectDatabase();
            return n;
        };
        const int template1 = mappingRows(1);
        QVERIFY(template1 > 30);

        // A name with an apostrophe and a quote is stored as typed; the new
        // workshop gets workshop 1's mapping.
        const QString name = u"کارگاه O'Brien \"الف\""_s;
        Run r = run({u"workshop"_s, u"add"_s, u"--name"_s, name, u"--bime-no"_s, u"\u06F1\u06F2\u06F3"_s});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(r.out.trimmed(), u"2"_s);
        r = run({u"workshop"_s, u"show"_s, u"2"_s});
        const QStringList lines = r.out.trimmed().split(u'\n');
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(1).split(u'\t').mid(0, 3), (QStringList{u"2"_s, u"123"_s, name}));
        QCOMPARE(mappingRows(2), template1);
        QCOMPARE(run({u"workshop"_s, u"list"_s}).out.count(u'\n'), 3); // the header and two workshops

        // Deleting the highest workshop takes its mapping with it: the next
        // workshop gets the same number and one copy of the mapping, not two.
        QCOMPARE(run({u"workshop"_s, u"delete"_s, u"2"_s}).status, 1); // no terminal, no --yes: No
        QCOMPARE(run({u"--yes"_s, u"workshop"_s, u"delete"_s, u"2"_s}).status, 0);
        QCOMPARE(mappingRows(2), 0);
        QCOMPARE(run({u"workshop"_s, u"add"_s, u"--name"_s, u"دوم"_s}).out.trimmed(), u"2"_s);
        QCOMPARE(mappingRows(2), template1);

        // A change writes the columns named and leaves the rest as stored.
        r = run({u"workshop"_s, u"set"_s, u"2"_s, u"--bime-no"_s, u"\u06F4\u06F5"_s});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(run({u"workshop"_s, u"show"_s, u"2"_s}).out.trimmed().split(u'\n').at(1).split(u'\t').mid(0, 3),
                 (QStringList{u"2"_s, u"45"_s, u"دوم"_s}));

        // The checks of the editor.
        r = run({u"workshop"_s, u"set"_s, u"2"_s, u"--name"_s, u""_s});
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.contains(u"نام سايت را وارد کنيد"_s));
        QCOMPARE(run({u"--yes"_s, u"workshop"_s, u"delete"_s, u"2"_s}).status, 0);
        r = run({u"--yes"_s, u"workshop"_s, u"delete"_s, u"1"_s});
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.contains(u"حداقل يک سايت بايد باقي بماند"_s));
    }

    // Texts the insurance header could not hold are refused where they are
    // typed, naming the box and the character; nothing is stored.
    void workshopTexts_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("said");
        QTest::newRow("tab in the name") << u"--name"_s << u"کارگاه\tيک"_s
                                         << u"نام کارگاه : حرف کنترلي U+0009 (Tab) دارد"_s;
        QTest::newRow("line feed in the employer") << u"--farm"_s << u"الف\nب"_s << u"کارفرما : حرف کنترلي U+000A"_s;
        QTest::newRow("ESC in the address")
            << u"--addr"_s << u"\x1b[2J"_s << u"آدرس کارگاه : حرف کنترلي U+001B (ESC)"_s;
        QTest::newRow("carriage return in the branch")
            << u"--shobe-name"_s << u"a\rb"_s << u"نام شعبه : حرف کنترلي U+000D"_s;
        QTest::newRow("override in the name")
            << u"--name"_s << u"شرکت\u202Eالف"_s << u"نام کارگاه : نويسه نامرئي U+202E"_s;
        QTest::newRow("emoji in the employer") << u"--farm"_s << u"علی\U0001F600"_s << u"کارفرما : نويسه U+1F600"_s;
        QTest::newRow("letters in the code") << u"--bime-no"_s << u"?ABC"_s << u"کد کارگاه بايد فقط رقم باشد"_s;
        QTest::newRow("a blank inside the code") << u"--bime-no"_s << u"12 34"_s << u"کد کارگاه بايد فقط رقم باشد"_s;
    }
    void workshopTexts()
    {
        QFETCH(QString, option);
        QFETCH(QString, value);
        QFETCH(QString, said);
        TestFolder folder;
        const QStringList base{u"--program-folder"_s, folder.path()};
        const QString before = cli(base + QStringList{u"workshop"_s, u"show"_s, u"1"_s}).out;
        const QStringList name = option == u"--name"_s ? QStringList() : QStringList{u"--name"_s, u"تازه"_s};
        CliRun r = cli(base + QStringList{u"workshop"_s, u"add"_s} + name + QStringList{option, value});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(said), qPrintable(r.err));
        r = cli(base + QStringList{u"workshop"_s, u"set"_s, u"1"_s, option, value});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(said), qPrintable(r.err));
        QCOMPARE(cli(base + QStringList{u"workshop"_s, u"list"_s}).out.count(u'\n'), 2);
        QCOMPARE(cli(base + QStringList{u"workshop"_s, u"show"_s, u"1"_s}).out, before);
    }

    void workshopTextOfInvalidUtf8()
    {
        // Bytes that are no UTF-8 reach the program as U+FFFD: refused, never a "?".
        TestFolder folder;
        QProcess p;
        p.start(u"/bin/sh"_s,
                {u"-c"_s, u"exec \"$0\" --program-folder \"$1\" workshop add --name \"$(printf 'a\\377b')\""_s,
                 cliPath(), folder.path()});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 1);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(err.contains(u"نام کارگاه : نويسه U+FFFD دارد (متن UTF-8 نامعتبر)"_s), qPrintable(err));
    }

    void banks()
    {
        TestFolder folder;
        const QStringList base{u"--program-folder"_s, folder.path()};
        Run r = cli(base + QStringList{u"bank"_s, u"set"_s, u"1"_s, u"--branch"_s, u"0123"_s, u"--series"_s,
                                       u"\u06F5"_s, u"--account"_s, u"\u06F1\u06F2\u06F3\u06F4"_s});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        r = cli(base + QStringList{u"bank"_s, u"list"_s});
        const QStringList lines = r.out.trimmed().split(u'\n');
        QCOMPARE(lines.size(), 14); // the header and thirteen banks
        QCOMPARE(lines.at(0).split(u'\t').first(), u"bank_id"_s);
        const QStringList saderat = lines.at(1).split(u'\t');
        QCOMPARE(saderat.at(2), u"0123"_s);
        QCOMPARE(saderat.at(3), u"5"_s);
        QCOMPARE(saderat.at(9), u"1234"_s); // stored in ASCII digits
        // A code with anything but digits is refused, its invisible characters shown.
        r = cli(base + QStringList{u"bank"_s, u"set"_s, u"1"_s, u"--account"_s, u"12\t34"_s});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(u"12<U+0009>34"_s), qPrintable(r.err));
        QCOMPARE(cli(base + QStringList{u"bank"_s, u"set"_s, u"1"_s, u"--series"_s, u"x1"_s}).status, 1);
        QCOMPARE(cli(base + QStringList{u"bank"_s, u"set"_s, u"99"_s, u"--branch"_s, u"1"_s}).status, 1);
    }

    void fullDisk()
    {
        // A destination that fills up: the run stops with the system's reason
        // and the previous pair stays. A small tmpfs where the machine lets us
        // mount one; otherwise a file size limit makes the writes fail the same way.
        CliFolder f;
        QTemporaryDir work, mountPoint;
        const QString book = largeWorkbook(work, 8000);
        QVERIFY(!book.isEmpty());
        const bool mounted = QProcess::execute(u"mount"_s, {u"-t"_s, u"tmpfs"_s, u"-o"_s, u"size=512k"_s, u"tmpfs"_s,
                                                            mountPoint.path()}) == 0;
        const auto unmount = qScopeGuard([&] {
            if (mounted)
                QProcess::execute(u"umount"_s, {mountPoint.path()});
        });
        const QString dest = mountPoint.path();
        QCOMPARE(cli(f.small(dest)).status, 0);
        const QByteArray before = pairOf(dest);

        QProcess p;
        if (!mounted) {
            p.setChildProcessModifier([] {
                ::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{512 * 1024, 512 * 1024};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            });
        }
        start(p, f.large(book, dest));
        const Run r = finish(p);
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(u"ممکن نشد"_s) || r.err.contains(u"کپي نشد"_s), qPrintable(r.err));
        QVERIFY(!r.err.contains(kSuccess) && !r.err.contains(u"Unknown error"_s));
        // The office's file is named, never the staging folder it was built in.
        QVERIFY2(!r.err.contains(u".payroll-staging"_s), qPrintable(r.err));
        QCOMPARE(pairOf(dest), before);
        QCOMPARE(entries(dest), (QStringList{u"dskkar00.dbf"_s, u"dskwor00.dbf"_s}));
        if (!mounted)
            qInfo("tmpfs could not be mounted: a file size limit stood in for the full disk");
    }
};

QTEST_GUILESS_MAIN(TstPayrollCli)
#include "tst_payrollcli.moc"
