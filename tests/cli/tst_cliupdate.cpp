// payroll-cli update against a plain HTTP server: the signature, not the
// channel, decides, and an applied update replaces the files after the tool ends.

#include "scripteddialogs.h"
#include "testfolder.h"
#include "updatefixture.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include "clirun.h"

using namespace Qt::Literals::StringLiterals;

namespace {

using Run = CliRun;

Run cli(const QStringList &args)
{
    return runCli(args);
}

} // namespace

class TestCliUpdate : public QObject {
    Q_OBJECT

    UpdateServer m_server;

    // A program folder that trusts the server's release key, closed for the tool.
    struct Folder {
        TestFolder folder;
        ScriptedDialogs dialogs;
        explicit Folder(const QString &key)
        {
            folder.connect();
            folder.dm().set_parameter_value(u"update_public_key"_s, key);
            folder.dm().disconnectDatabase();
        }
    };

private slots:
    void initTestCase()
    {
        QVERIFY2(m_server.prepare(), qPrintable(m_server.error()));
        UpdateServer::Options plain;
        plain.tls = false;
        QVERIFY2(m_server.start(plain), qPrintable(m_server.error()));
    }

    void check_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("otherKey");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::newRow("offered") << u"2.1.2"_s << false << 10 << u"current: 2.1.1\noffered: 2.1.2\n"_s;
        QTest::newRow("up to date") << u"2.1.1"_s << false << 0 << u"current: 2.1.1\noffered: 2.1.1\n"_s;
        QTest::newRow("signed by another key") << u"2.1.2"_s << true << 1 << u"current: 2.1.1\n"_s;
    }
    void check()
    {
        QFETCH(QString, version);
        QFETCH(bool, otherKey);
        QFETCH(int, status);
        QFETCH(QString, out);
        QVERIFY(m_server.publish(version, {{u"copy_files.txt"_s, "readme.txt\r\n"}, {u"readme.txt"_s, "new"}},
                                 otherKey ? m_server.otherKeyFile() : QString()));
        Folder f(m_server.publicKey());
        const Run r =
            cli({u"--program-folder"_s, f.folder.path(), u"update"_s, u"--check"_s, u"--server"_s, m_server.url()});
        QCOMPARE(r.status, status);
        QCOMPARE(r.out, out);
        if (otherKey)
            QVERIFY2(r.err.contains(u"امضاي فايل مشخصات نسخه معتبر نيست"_s), qPrintable(r.err));
    }

    // The tool answers the question with --yes, runs the SQL, starts the script
    // and ends; the script then copies the new file into the program folder.
    void applyReplacesAfterTheToolEnds()
    {
        QVERIFY(m_server.publish(u"2.1.2"_s, {{u"copy_files.txt"_s, "readme.txt\r\n"},
                                              {u"readme.txt"_s, "new"},
                                              {u"sql_script.sql"_s, "2.1.2,insert into parameter values "
                                                                    "('applied', '1', 'x');\r\n"}}));
        Folder f(m_server.publicKey());
        const Run r = cli({u"--program-folder"_s, f.folder.path(), u"--yes"_s, u"update"_s, u"--apply"_s, u"--server"_s,
                           m_server.url()});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QVERIFY(QTest::qWaitFor([&] { return readFile(f.folder.file(u"readme.txt"_s)) == "new"; }, 20000));
        f.folder.connect();
        QCOMPARE(f.folder.dm().get_parameter_value(u"applied"_s), u"1"_s);
    }

    // Every way --apply stops is explained on standard error.
    void applyFailureExplained()
    {
        QVERIFY(m_server.publish(u"2.1.2"_s, {{u"copy_files.txt"_s, "readme.txt\r\n"}, {u"readme.txt"_s, "new"}}));
        QFile::remove(m_server.served(u"update_212.zip"_s));
        Folder f(m_server.publicKey());
        const Run r = cli({u"--program-folder"_s, f.folder.path(), u"--yes"_s, u"update"_s, u"--apply"_s, u"--server"_s,
                           m_server.url()});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(u"HTTP 404"_s), qPrintable(r.err));
    }
};

QTEST_GUILESS_MAIN(TestCliUpdate)
#include "tst_cliupdate.moc"
