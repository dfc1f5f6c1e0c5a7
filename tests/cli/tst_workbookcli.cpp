// payroll-cli workbook run as a user runs it: what it prints of a workbook's
// texts, and which files it refuses to read at all.

#include "data/messages.h"
#include "sheets/sheeterrors.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "clirun.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString fixture = QStringLiteral(PAYROLL_TEST_DATA "/sheets/cli/control_chars.xlsx");

using Run = CliRun;

Run cli(const QStringList &args)
{
    return runCli(args);
}

// A named pipe in the folder; empty when the system cannot make one.
QString makeFifo(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(u"pipe"_s);
    QProcess mkfifo;
    mkfifo.start(u"mkfifo"_s, {path});
    return mkfifo.waitForFinished() && mkfifo.exitCode() == 0 ? path : QString();
}

} // namespace

class TestWorkbookCli : public QObject {
    Q_OBJECT
private slots:
    void printedTexts_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("out");
        QTest::newRow("sheet names") << QStringList{} << u"برگه\\tیک\n"_s;
        QTest::newRow("cells") << QStringList{u"A1"_s, u"B1"_s} << u"نام\\tمبلغ\nسطر یک\\nسطر دو\n"_s;
        QTest::newRow("rows") << QStringList{u"--rows"_s, u"1-2"_s}
                              << u"نام\\tمبلغ\tسطر یک\\nسطر دو\tبازگشت\\rx\n"
                                 u"زنگ\\x07و\\x7Fحذف\tC:\\\\حقوق\\\\n\t1250000\n"_s;
    }

    // A tab, a line break or another control character in a text is printed
    // as an escape, so the output has exactly one line a row and one tab
    // between two cells.
    void printedTexts()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, out);
        const Run r = cli(QStringList{u"workbook"_s, fixture} + args);
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(r.out, out);
    }

    void notRegularFiles_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("asPasswordFile");
        for (const bool password : {false, true}) {
            const char *role = password ? "password file" : "workbook";
            QTest::addRow("%s: folder", role) << u"folder"_s << password;
            QTest::addRow("%s: /dev/zero", role) << u"/dev/zero"_s << password;
            QTest::addRow("%s: FIFO", role) << u"fifo"_s << password;
        }
    }

    // Neither the workbook nor the password file is read from anything but a
    // regular file: a device would be read forever, a pipe would block.
    void notRegularFiles()
    {
        QFETCH(QString, what);
        QFETCH(bool, asPasswordFile);
        QTemporaryDir dir;
        QString path = what;
        if (what == u"folder"_s)
            path = dir.path();
        else if (what == u"fifo"_s)
            path = makeFifo(dir);
        if (path.isEmpty() || !QFileInfo::exists(path))
            QSKIP("this system has no such file");
        const QStringList args = asPasswordFile ? QStringList{u"workbook"_s, fixture, u"--password-file"_s, path}
                                                : QStringList{u"workbook"_s, path};
        const Run r = cli(args);
        QVERIFY(r.finished);
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(pathForMessage(path)), qPrintable(r.err));
        QCOMPARE(r.out, QString());
    }

    // Only the first 4 KB of a password file are read; a first line that
    // goes on past them is refused rather than cut.
    void longPasswordLine()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"password.txt"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4097, 'x'));
        file.close();
        const Run r = cli({u"workbook"_s, fixture, u"--password-file"_s, path});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(pathForMessage(path)), qPrintable(r.err));
    }

    void passwordProbe_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("password");
        QTest::newRow("xls") << u"xor.xls"_s << u"abc123"_s;
        QTest::newRow("xlsx") << u"agile.xlsx"_s << u"حقوق۱۴۰۲"_s;
    }

    // With no password given, an encrypted workbook is probed: no one at a
    // terminal to ask, it is refused as a wrong password; the password from
    // the environment opens it without a probe. A file that is no workbook
    // keeps its own error.
    void passwordProbe()
    {
        QFETCH(QString, file);
        QFETCH(QString, password);
        const QString path = QStringLiteral(PAYROLL_TEST_DATA "/sheets/encrypted/") + file;
        const QString wrong = sheeterrors::wrongPassword().message();

        Run r = cli({u"workbook"_s, path});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(wrong), qPrintable(r.err));

        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"PAYROLL_EXCEL_PASSWORD"_s, password);
        process.setProcessEnvironment(env);
        startCli(process, {u"workbook"_s, path});
        r = finishCli(process);
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QVERIFY(!r.out.isEmpty());

        QTemporaryDir dir;
        const QString notABook = dir.filePath(u"book.xlsx"_s);
        QFile f(notABook);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a workbook");
        f.close();
        r = cli({u"workbook"_s, notABook});
        QCOMPARE(r.status, 1);
        QVERIFY2(!r.err.contains(wrong), qPrintable(r.err));
    }
};

QTEST_GUILESS_MAIN(TestWorkbookCli)
#include "tst_workbookcli.moc"
