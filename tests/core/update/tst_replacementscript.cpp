// The script that replaces the program's files: its bytes against golden files
// written from the layout rules, the names it refuses, and on this system a real
// run against a dummy program.

#include "testfolder.h"
#include "update/replacementscript.h"
#include "updatefixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace Qt::Literals::StringLiterals;

namespace {

// Gives empty bytes when the file cannot be opened, so a missing golden file shows up as a failed
// comparison and not as an error of its own.
QByteArray golden(const QString &name)
{
    QFile f(TestFolder::testData(u"update/"_s + name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed QVERIFY returns from this helper only: the test is marked as failed, but its caller
// carries on with the next step.
void writeScript(const QString &path, const QByteArray &bytes, bool executable = false)
{
    QVERIFY(writeFile(path, bytes));
    // The execute bit is added to the permissions the file already has. Of the two payroll
    // programs only the old one gets it; the new one in temp arrives without it.
    if (executable)
        QFile(path).setPermissions(QFile(path).permissions() | QFile::ExeOwner);
}

} // namespace

class TestReplacementScript : public QObject {
    Q_OBJECT

private slots:
    void goldenScripts()
    {
        const QList<CopyEntry> entries = ReplacementScript::parse(golden(u"copy_files.txt"_s));
        QCOMPARE(entries.size(), 4);
        QCOMPARE(entries[0], (CopyEntry{{}, u"payroll.exe"_s}));
        QCOMPARE(entries[2], (CopyEntry{{}, u"readme.txt"_s}));
        QCOMPARE(ReplacementScript::batch(entries, u"C:/Payroll/"_s), golden(u"update.bat"_s));
        // The process number is part of the script's text, so a fixed one is passed to keep the
        // bytes the same from run to run.
        QCOMPARE(ReplacementScript::shell(entries, u"/opt/payroll/"_s, 4242), golden(u"update.sh"_s));
    }

    // A line holds a folder, a comma and a file name; an empty folder means the program folder
    // itself.
    void refusals_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("refused");
        QTest::newRow("program folder") << u",payroll.exe"_s << false;
        QTest::newRow("sub-folder") << u"reports\\sub,a.fr3"_s << false;
        QTest::newRow("up and out") << u"..\\..\\x"_s << true;
        // One folder down and two up: reports\..\.. ends in the parent of the program folder,
        // although it starts with a harmless name.
        QTest::newRow("folder up") << u"reports\\..\\..,x"_s << true;
        QTest::newRow("absolute folder") << u"\\Windows,x"_s << true;
        QTest::newRow("drive") << u"C:\\Windows,x"_s << true;
        QTest::newRow("ampersand") << u"a&b.exe"_s << true;
        // Each character is tried alone inside a name, such as a%b.exe, so a failing row points to
        // the one that got through.
        for (const QString &c : {u"\""_s, u"%"_s, u"!"_s, u"^"_s, u"|"_s, u"<"_s, u">"_s, u"\t"_s})
            QTest::newRow(qPrintable(u"special "_s + c)) << u"a"_s + c + u"b.exe"_s << true;
        QTest::newRow("no file name") << u"reports,"_s << true;
    }
    void refusals()
    {
        QFETCH(QString, line);
        QFETCH(bool, refused);
        const QList<CopyEntry> entries = ReplacementScript::parse(line.toUtf8());
        // Refused lines must still come out of parse as an entry, because the refusal is decided
        // on the entry afterwards. The check also guards entries[0].
        QCOMPARE(entries.size(), 1);
        QCOMPARE(!ReplacementScript::refusal(entries[0]).isEmpty(), refused);
    }

    // The shell script waits for the ending program, copies the new files over
    // the old ones and starts the new program.
    void shellScriptReplacesAndStarts()
    {
        QTemporaryDir dir;
        const QString p = dir.path() + u'/';
        // Old and new program both write to the file ran beside them, one the word old, the other
        // new, so its content tells which was started.
        writeScript(p + u"payroll"_s, "#!/bin/sh\necho old > \"$(dirname \"$0\")/ran\"\n", true);
        writeScript(p + u"reports/bank.fr3"_s, "old report");
        writeScript(p + u"temp/payroll"_s, "#!/bin/sh\necho new > \"$(dirname \"$0\")/ran\"\n");
        // The new report lies directly in temp although its entry names the folder reports: the
        // folder counts for the target, not for the source.
        writeScript(p + u"temp/bank.fr3"_s, "new report");
        QProcess ending;
        // The sleep plays the ending program. Its two seconds must stay well above the 300 ms
        // pause below, or the check for the old report would come too late.
        ending.start(u"sleep"_s, {u"2"_s});
        QVERIFY(ending.waitForStarted());
        const QList<CopyEntry> entries{{{}, u"payroll"_s}, {u"reports"_s, u"bank.fr3"_s}};
        writeScript(p + u"temp/update.sh"_s, ReplacementScript::shell(entries, p, ending.processId()));
        QProcess script;
        script.start(u"/bin/sh"_s, {p + u"temp/update.sh"_s});
        QThread::msleep(300);
        QCOMPARE(readFile(p + u"reports/bank.fr3"_s), QByteArray("old report")); // still waiting
        QVERIFY(ending.waitForFinished(10000));
        QVERIFY(script.waitForFinished(20000));
        QCOMPARE(script.exitCode(), 0);
        QCOMPARE(readFile(p + u"reports/bank.fr3"_s), QByteArray("new report"));
        QCOMPARE(readFile(p + u"ran"_s), QByteArray("new\n"));
    }
};

QTEST_GUILESS_MAIN(TestReplacementScript)
#include "tst_replacementscript.moc"
