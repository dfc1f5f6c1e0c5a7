// The internet update against a real HTTPS server on 127.0.0.1: the version
// comparison, a whole update with its SQL and its script, and the hostile
// updates that must stop with nothing copied and nothing executed.

#include "base/apperror.h"
#include "scripteddialogs.h"
#include "testfolder.h"
#include "update/internetupdate.h"
#include "update/progressform.h"
#include "update/webclient.h"
#include "updatefixture.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The exact question shown for release 2.1.2, down to spaces and line breaks, since
// appliesASignedUpdate compares the whole text. It names 2.1.1 as the installed version, which
// every expected result of the server tests builds on.
const QString kOffered =
    u"نسخه 2.1.2 آماده دانلود از سايت زلورن مي باشد \r\nنسخه جاري 2.1.1 مي باشد \r\nآيا بروز رساني شود؟"_s;
const QString kUpToDate = u"نرم افزار شما بروز مي باشد ، نسخه جديدي در سايت وجود ندارد"_s;

// A progress window that only records what the download told it.
struct RecordingProgress : ProgressForm {
    QString size, speed;
    // The starting values tell "never called" from a real report: a download that never calls
    // startDownload leaves maximum at -1, and one that never calls setPosition leaves position at
    // 0. downloadWithAndWithoutLength relies on both.
    qint64 maximum = -1, position = 0;
    void startDownload(const QString &, const QString &sizeText, qint64 max) override
    {
        size = sizeText;
        maximum = max;
    }
    void setSpeedText(const QString &text) override { speed = text; }
    void setPosition(qint64 p) override { position = p; }
    // Never asks to stop, so a download seen through this window ends by itself.
    bool terminated() const override { return false; }
    qint64 elapsedSeconds() const override { return 0; }
};

// A program folder whose update_url points at the server; the scripts it
// would start are recorded, never run.
struct UpdateRun {
    // Members are built in the order declared here, whatever the initialiser list says. update
    // takes its data module from folder, so folder must stay above it.
    TestFolder folder;
    ScriptedDialogs dialogs;
    InternetUpdate update;
    QStringList started;

    // The comma expression connects the database first and only then hands the data module to
    // update. An empty url means the server's own address, so a run with no address at all has to
    // clear the parameter afterwards.
    UpdateRun(const UpdateServer &server, const QString &url = QString()) : update((folder.connect(), folder.dm()))
    {
        folder.dm().set_parameter_value(u"update_url"_s, url.isEmpty() ? server.url() : url);
        folder.dm().set_parameter_value(u"update_public_key"_s, server.publicKey());
        // Stands in for starting the script: the path is noted, and the flow is told that the
        // start succeeded. The lambda holds this, so an UpdateRun must stay where it was built.
        update.startScript = [this](const QString &script) {
            started << script;
            return true;
        };
    }
    QString parameter(const QString &name) { return folder.dm().get_parameter_value(name); }
    // Empties the value by SQL and keeps the row; a name that has no row changes nothing.
    void clearParameter(const QString &name)
    {
        TDM::run(folder.dm().common1(), u"update parameter set var_value = '' where var_name = :n"_s, {{u"n"_s, name}});
    }
    // Runs the flow; an error comes back as its message.
    bool run(QString *error = nullptr)
    {
        // False means either that the flow ended without installing or that it threw; only the
        // text in error tells the two apart. Exceptions other than AppError pass through and fail
        // the test.
        try {
            return update.run();
        } catch (const AppError &e) {
            if (error)
                *error = e.message();
            return false;
        }
    }
};

// A release that installs cleanly over 2.1.1; the other tests publish it as it is or change one
// file of it.
UpdateServer::Files normalUpdate()
{
    // Each copy line is "folder,file": an empty folder means the program folder itself, so payroll
    // goes there and bank.fr3 goes into reports. Each SQL line is "version,statement": 2.1.1 is
    // not above the installed version and is left out, the line without a comma is skipped, and
    // 2.1.2 runs.
    return {{u"copy_files.txt"_s, ",payroll\r\nreports,bank.fr3\r\n\r\n"},
            {u"payroll"_s, "new program"},
            {u"bank.fr3"_s, "new report"},
            {u"sql_script.sql"_s, "2.1.1,insert into parameter values ('old', '1', 'x');\r\n"
                                  "no comma here\r\n"
                                  "2.1.2,insert into parameter values ('new', '2', 'x');\r\n"}};
}

} // namespace

// One server is shared by all tests, so what a test publishes or alters stays served for the next.
// A test that needs a certain release publishes it first, and each UpdateRun brings its own
// program folder and database.
class TestInternetUpdate : public QObject {
    Q_OBJECT

    UpdateServer m_server;

private slots:
    void initTestCase()
    {
        // prepare() comes before start(), and the client is then told to accept the server's own
        // certificate authority. A failure here makes Qt Test skip the whole class.
        QVERIFY2(m_server.prepare(), qPrintable(m_server.error()));
        QVERIFY2(m_server.start({}), qPrintable(m_server.error()));
        WebClient::setTestCaCertificates(QSslCertificate::fromPath(m_server.caFile()));
    }

    void versions_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("offered");
        QTest::newRow("same") << u"2.1.1"_s << false;
        QTest::newRow("older") << u"2.0.9"_s << false;
        QTest::newRow("newer") << u"2.1.2"_s << true;
        QTest::newRow("two digits") << u"2.1.10"_s << true;
        // Compared as text, "10.0" would sort before "2.1.1" because '1' is below '2'; compared by
        // number, 10 is above 2 and the release is offered.
        QTest::newRow("10.0, a number above 2") << u"10.0"_s << true;
        QTest::newRow("same with a trailing zero") << u"2.1.1.0"_s << false;
    }
    void versions()
    {
        QFETCH(QString, version);
        QFETCH(bool, offered);
        QVERIFY2(m_server.publish(version, normalUpdate()), qPrintable(m_server.error()));
        // An address without a scheme is reached over HTTPS.
        UpdateRun r(m_server, m_server.url().mid(8));
        // With No as the answer, run() returns false for an offered release as well, so one
        // expectation serves both outcomes.
        r.dialogs.defaultAnswer = mrNo;
        QCOMPARE(r.update.check().status, offered ? UpdateCheck::Offered : UpdateCheck::UpToDate);
        QVERIFY(!r.run());
        // Counted after both check() and run(): together they may show one dialog, no more.
        QCOMPARE(r.dialogs.texts().size(), 1);
        if (offered)
            QCOMPARE(r.dialogs.shown[0].kind, TMsgDlgType::mtConfirmation);
        else
            QCOMPARE(r.dialogs.lastText(), kUpToDate);
        QVERIFY(r.started.isEmpty());
        // The descriptor is kept in the program folder even when nothing is installed.
        QVERIFY(QFileInfo(r.folder.file(u"update.ini"_s)).isFile());
    }

    void versionOrder_data()
    {
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("newer");
        // As text the third part would compare '1' with '9' and put 2.1.10 first; as numbers 10 is
        // above 9.
        QTest::newRow("2.1.10 after 2.1.9") << u"2.1.10"_s << u"2.1.9"_s << true;
        QTest::newRow("2.1.9 before 2.1.10") << u"2.1.9"_s << u"2.1.10"_s << false;
        QTest::newRow("missing part is 0") << u"2.1"_s << u"2.1.0"_s << false;
        // A version with a letter in it is not newer than anything, even though 2.1.2 would be.
        QTest::newRow("letters are no version") << u"2.1.2b"_s << u"2.1.1"_s << false;
        QTest::newRow("empty") << QString() << u"2.1.1"_s << false;
        // The parts read as 2, 1, 10 against 2, 1, 9, so the zero in "01" does not count.
        QTest::newRow("leading zeros") << u"2.01.10"_s << u"2.1.9"_s << true;
    }
    void versionOrder()
    {
        QFETCH(QString, offered);
        QFETCH(QString, current);
        QFETCH(bool, newer);
        QCOMPARE(isNewerVersion(offered, current), newer);
    }

    // Servers that would hold the update for ever, or fill the disk, are given
    // up with the reason named, and nothing of theirs is written.
    void hostileServers_data()
    {
        // The prefix is put after the server's address and selects how the server misbehaves.
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reason");
        QTest::newRow("hangs") << u"/hang"_s << int(UpdateCheck::Unavailable) << u"پاسخي نداد"_s;
        QTest::newRow("trickles") << u"/trickle"_s << int(UpdateCheck::Unavailable) << u"سرعت دريافت"_s;
        QTest::newRow("300 MB descriptor")
            << u"/huge"_s << int(UpdateCheck::DescriptorFailed) << u"بزرگتر از 65536 بايت"_s;
    }
    void hostileServers()
    {
        QFETCH(QString, prefix);
        QFETCH(int, status);
        QFETCH(QString, reason);
        QVERIFY(m_server.publish(u"2.1.2"_s, normalUpdate()));
        // Short limits let the hanging and trickling servers be given up within the test's time.
        // They belong to the WebClient class, not to one client, so they also reach the one that
        // update uses.
        WebClient::setTestLimits(WebClient::Limits{2000, 1000, 1000, 1000});
        UpdateRun r(m_server, m_server.url() + prefix);
        const UpdateCheck c = r.update.check();
        // Put back before the first comparison, because a failed QCOMPARE returns at once and
        // would leave the short limits to the tests that follow.
        WebClient::setTestLimits(std::nullopt);
        QCOMPARE(int(c.status), status);
        QVERIFY2(c.message.contains(reason), qPrintable(c.message));
        QVERIFY(!QFileInfo::exists(r.folder.file(u"update.ini"_s)));
    }

    // --apply says why it stopped: a missing archive, an older signed release
    // served again, a script that cannot start (the database then goes back).
    void applyFailures()
    {
        QVERIFY(m_server.publish(u"2.1.2"_s, normalUpdate()));
        {
            UpdateRun r(m_server);
            // The signed descriptor is still served, so the update is offered and accepted and
            // fails only when the archive is fetched.
            QFile::remove(m_server.served(u"update_212.zip"_s));
            QVERIFY(!r.run());
            QVERIFY2(r.dialogs.lastText().contains(u"HTTP 404"_s), qPrintable(r.dialogs.lastText()));
            QVERIFY(r.started.isEmpty());
        }
        // Published again because the block above removed the archive.
        QVERIFY(m_server.publish(u"2.1.2"_s, normalUpdate()));
        {
            UpdateRun r(m_server);
            // 2.1.2 is above the installed 2.1.1 but below the recorded 2.1.10, so the answer is
            // Refused and not UpToDate. The signature alone would not stop it.
            r.folder.dm().set_parameter_value(u"update_applied_version"_s, u"2.1.10"_s);
            QCOMPARE(r.update.check().status, UpdateCheck::Refused);
            QVERIFY(!r.run());
            QVERIFY2(r.dialogs.lastText().contains(u"پيش از اين نصب شده"_s), qPrintable(r.dialogs.lastText()));
            QCOMPARE(r.parameter(u"new"_s), QString());
        }
        {
            UpdateRun r(m_server);
            // The script is started after the SQL has run, so a failed start has to undo the
            // database too; run() reports this by an exception.
            r.update.startScript = [](const QString &) { return false; };
            QString error;
            QVERIFY(!r.run(&error));
            QVERIFY2(error.contains(u"به حالت پيش از بروز رساني برگشت"_s), qPrintable(error));
            QCOMPARE(r.parameter(u"new"_s), QString()); // the statement ran, and was put back
            QCOMPARE(r.parameter(u"update_applied_version"_s), QString());
            // The copy of the database made before the update remains after it was put back.
            QVERIFY(QFileInfo(r.folder.file(u"payroll.db.before-2.1.2"_s)).isFile());
        }
    }

    void appliesASignedUpdate()
    {
        QVERIFY(m_server.publish(u"2.1.2"_s, normalUpdate()));
        UpdateRun r(m_server);
        QString error;
        QVERIFY2(r.run(&error), qPrintable(error));
        QCOMPARE(r.dialogs.texts(), QStringList{kOffered});
        QCOMPARE(r.started, QStringList{r.folder.file(u"temp/update.sh"_s)});
        // Only the statement for a newer version ran, without its last character.
        QCOMPARE(readFile(r.folder.file(u"temp/sql_script2.sql"_s)),
                 QByteArray("insert into parameter values ('new', '2', 'x')\r\n"));
        QCOMPARE(r.parameter(u"new"_s), u"2"_s);
        QCOMPARE(r.parameter(u"old"_s), QString());
        QCOMPARE(r.parameter(u"update_applied_version"_s), u"2.1.2"_s);
        QVERIFY(QFileInfo(r.folder.file(u"payroll.db.before-2.1.2"_s)).isFile());
        QCOMPARE(readFile(r.folder.file(u"temp/bank.fr3"_s)), QByteArray("new report"));
        // folder.path() is joined to the names without a slash, so it has to end in one. The paths
        // stand in single quotes in the script.
        const QString script = QString::fromUtf8(readFile(r.started.value(0)));
        QVERIFY(
            script.contains(u"cp -f '"_s + r.folder.path() + u"temp/payroll' '"_s + r.folder.path() + u"payroll'"_s));
        QVERIFY(script.contains(u"'"_s + r.folder.path() + u"temp/bank.fr3' '"_s + r.folder.path() +
                                u"reports/bank.fr3'"_s));
    }

    void archiveWithoutSqlStillInstalls()
    {
        UpdateServer::Files files = normalUpdate();
        files.remove(u"sql_script.sql"_s);
        QVERIFY(m_server.publish(u"2.1.2"_s, files));
        UpdateRun r(m_server);
        QVERIFY(r.run());
        QCOMPARE(r.started.size(), 1);
        // Without SQL in the archive, no statement file is made, and the script is started all the
        // same.
        QVERIFY(!QFileInfo::exists(r.folder.file(u"temp/sql_script2.sql"_s)));
    }

    // Each of these must stop before anything is copied or executed: no
    // script started, the canary statement not in payroll.db, nothing written
    // outside temp.
    void hostileUpdates_data()
    {
        // The kind selects the damage. "zip:" and "copy:" carry the entry name or copy line after
        // the colon; the other words are handled one by one in hostileUpdates.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("signature damaged") << u"badsig"_s << u"امضاي فايل مشخصات نسخه معتبر نيست"_s;
        QTest::newRow("signed by another key") << u"otherkey"_s << u"امضاي فايل مشخصات نسخه معتبر نيست"_s;
        QTest::newRow("built-in key, test signature") << u"builtin"_s << u"امضاي فايل مشخصات نسخه معتبر نيست"_s;
        QTest::newRow("archive differs from its digest") << u"digest"_s << u"آسيب ديده است"_s;
        QTest::newRow("archive longer than announced") << u"longer"_s << u"بزرگتر از"_s;
        // A climb, an absolute path, a drive path, a drive path without a slash, and a climb in
        // the middle. The last, a/../x, would land inside temp and is refused all the same.
        for (const QString &entry : {u"../x"_s, u"/etc/x"_s, u"C:/x"_s, u"c:x"_s, u"a/../x"_s})
            QTest::addRow("zip entry %s", qPrintable(entry)) << u"zip:"_s + entry << u"بيرون از پوشه temp"_s;
        QTest::newRow("copy line ..\\..\\x") << u"copy:..\\..\\x"_s << u"بيرون از پوشه نرم افزار"_s;
        QTest::newRow("copy line a&b.exe") << u"copy:a&b.exe"_s << u"نويسه اي دارد"_s;
        QTest::newRow("copy folder ..") << u"copy:..,x"_s << u"بيرون از پوشه نرم افزار"_s;
        // Written in capitals to show that the database's name is matched without regard to case.
        QTest::newRow("copy line payroll.db") << u"copy:PAYROLL.DB"_s << u"payroll.db"_s;
        QTest::newRow("copy line wildcard") << u"copy:*.exe"_s << u"نويسه عام"_s;
        QTest::newRow("second statement fails") << u"sql"_s << u"no such table"_s;
        QTest::newRow("descriptor gone, old one kept") << u"nodescriptor"_s << u"دريافت مشخصات نسخه"_s;
    }
    void hostileUpdates()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        // The canary row shows whether the SQL took effect: in every case below it must be missing
        // from the database at the end.
        QByteArray sql = "2.1.2,insert into parameter values ('canary', '1', 'x');\r\n";
        UpdateServer::Files files{{u"copy_files.txt"_s, ",payroll\r\n"}, {u"payroll"_s, "new"}, {u"x"_s, "x"}};
        // The bad line follows a good one, so a single refused line must stop the whole update.
        if (kind.startsWith(u"copy:"_s))
            files[u"copy_files.txt"_s] += kind.mid(5).toUtf8() + "\r\n";
        // 2.1.3 is also above 2.1.1, so this runs after the canary statement and fails; the canary
        // must then be undone.
        if (kind == u"sql"_s)
            sql += "2.1.3,insert into no_such_table values (1);\r\n";
        files[u"sql_script.sql"_s] = sql;
        const bool zipEntry = kind.startsWith(u"zip:"_s);
        if (zipEntry) {
            // The outside entry comes last, after harmless ones. That temp/payroll is missing at
            // the end proves the names are checked before the first file is extracted.
            QVERIFY(m_server.publishEntries(u"2.1.2"_s, {{u"sql_script.sql"_s, sql},
                                                         {u"copy_files.txt"_s, ",payroll\r\n"},
                                                         {u"payroll"_s, "new"},
                                                         {kind.mid(4), "outside"}}));
        } else {
            // The other key signs the release while the program still holds the server's public
            // key, so the signature is well formed but does not match.
            QVERIFY2(m_server.publish(u"2.1.2"_s, files, kind == u"otherkey"_s ? m_server.otherKeyFile() : QString()),
                     qPrintable(m_server.error()));
        }
        UpdateRun r(m_server);
        if (kind == u"badsig"_s) {
            QByteArray sig = readFile(m_server.served(u"update_pe.txt.sig"_s));
            // One flipped bit keeps the length, so only verifying the signature can notice it.
            sig[10] = char(sig[10] ^ 1);
            writeFile(m_server.served(u"update_pe.txt.sig"_s), sig);
        } else if (kind == u"builtin"_s) {
            // With the parameter empty the program uses its built-in key, which did not sign this
            // release.
            r.clearParameter(u"update_public_key"_s);
        } else if (kind == u"digest"_s) {
            QByteArray zip = readFile(m_server.served(u"update_212.zip"_s));
            // The archive keeps its announced size, so the digest has to catch the change.
            zip[zip.size() / 2] = char(zip[zip.size() / 2] ^ 1);
            writeFile(m_server.served(u"update_212.zip"_s), zip);
        } else if (kind == u"longer"_s) {
            // One byte beyond the announced size is enough to be refused.
            writeFile(m_server.served(u"update_212.zip"_s), readFile(m_server.served(u"update_212.zip"_s)) + "!");
        } else if (kind == u"nodescriptor"_s) {
            // A valid descriptor and its signature from an earlier run lie in the program folder
            // while the server no longer has one. The update must stop and not go on with the old
            // pair.
            writeFile(r.folder.file(u"update.ini"_s), readFile(m_server.served(u"update_pe.txt"_s)));
            writeFile(r.folder.file(u"update.ini.sig"_s), readFile(m_server.served(u"update_pe.txt.sig"_s)));
            QFile::remove(m_server.served(u"update_pe.txt"_s));
        }
        QString error;
        QVERIFY(!r.run(&error));
        // Some refusals are thrown and others shown in a dialog; either text may carry the reason.
        const QString said = error.isEmpty() ? r.dialogs.lastText() : error;
        QVERIFY2(said.contains(message), qPrintable(said));
        QVERIFY(r.started.isEmpty());
        QCOMPARE(r.parameter(u"canary"_s), QString());
        // From temp, the entry ../x would land here.
        QVERIFY(!QFileInfo::exists(r.folder.file(u"x"_s)));
        QVERIFY(!QFileInfo::exists(u"/etc/x"_s));
        if (zipEntry)
            QVERIFY(!QFileInfo::exists(r.folder.file(u"temp/payroll"_s))); // nothing extracted at all
    }

    void noServerConfigured()
    {
        UpdateRun r(m_server);
        // Cleared after construction, since an empty url given to the constructor would be
        // replaced by the server's address.
        r.clearParameter(u"update_url"_s);
        QVERIFY(!r.run());
        QCOMPARE(
            r.dialogs.texts(),
            QStringList{u"نشاني سايت بروز رساني تعريف نشده است ؛ آن را در منوي \"تنظيمات\" وارد کنيد (update_url)"_s});
    }

    void serverDown()
    {
        // Relies on nothing listening on port 1 of this machine, so the connection fails.
        UpdateRun r(m_server, u"https://127.0.0.1:1"_s);
        QVERIFY(!r.run());
        QCOMPARE(r.dialogs.texts().size(), 1);
        QVERIFY(r.dialogs.lastText().startsWith(u"ارتباط اينترنت شناسايي نگرديد\r\n"_s));
    }

    // Without a content length the download shows no progress window and
    // still arrives whole.
    void downloadWithAndWithoutLength_data()
    {
        QTest::addColumn<bool>("noLength");
        QTest::newRow("length sent") << false;
        QTest::newRow("no length") << true;
    }
    void downloadWithAndWithoutLength()
    {
        QFETCH(bool, noLength);
        UpdateServer::Files files = normalUpdate();
        files[u"payroll"_s] = QByteArray(300000, 'p');
        QVERIFY(m_server.publish(u"2.1.2"_s, files));
        UpdateServer::Options o;
        o.noLength = noLength;
        // Plain HTTP here: WebClient is tried on its own, without the signed update flow.
        o.tls = false;
        QVERIFY(m_server.start(o));
        const QString archive = m_server.served(u"update_212.zip"_s);
        QTemporaryDir dir;
        RecordingProgress progress;
        WebClient web;
        QVERIFY(web.GetInetFile(m_server.url() + u"/downloads/update_212.zip"_s, dir.filePath(u"a.zip"_s), &progress));
        QCOMPARE(readFile(dir.filePath(u"a.zip"_s)), readFile(archive));
        // Without a length startDownload is not called, so both fields keep their starting values;
        // with one, the maximum and the last position equal the archive's size.
        QCOMPARE(progress.maximum, noLength ? -1 : QFileInfo(archive).size());
        QCOMPARE(progress.position, noLength ? 0 : QFileInfo(archive).size());
        // A missing file: false, nothing written.
        QVERIFY(!web.GetInetFile(m_server.url() + u"/downloads/none"_s, dir.filePath(u"b"_s), nullptr));
        QVERIFY(!QFileInfo::exists(dir.filePath(u"b"_s)));
        // Brings the shared server back to its default options, HTTPS included, for whatever runs
        // next.
        QVERIFY(m_server.start({}));
    }

    void counterTexts_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        // Zero seconds gives "0" instead of a division by zero.
        QTest::newRow("first second") << qint64(900000) << qint64(0) << u"0"_s;
        QTest::newRow("slow, bytes per second") << qint64(2000) << qint64(2) << u"1000"_s;
        // 3,145,728 bytes in 2 seconds are 1,572,864 a second, or 1536.00 KB; the total is 3,072
        // KB. The slower row, 2000 / 2 = 1000, stays in bytes and has no unit.
        QTest::newRow("fast") << qint64(3 * 1024 * 1024) << qint64(2) << u"1536.00 KB/S  Downloaded: 3,072 KB"_s;
    }
    void counterTexts()
    {
        QFETCH(qint64, total);
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(downloadSpeedText(total, seconds), text);
        // 1,234,567 / 1024 is about 1205.6, so the size is rounded and not cut off.
        QCOMPARE(downloadSizeText(1234567), u"File Size: 1,206 KB"_s);
    }
};

QTEST_GUILESS_MAIN(TestInternetUpdate)
#include "tst_internetupdate.moc"
