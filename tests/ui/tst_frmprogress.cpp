// The download's progress window against a slow HTTPS server: its counters,
// and the cancel button with its question.

#include "data/messages.h"
#include "frmmain.h"
#include "frmprogress.h"
#include "scripteddialogs.h"
#include "taskregistry.h"
#include "testfolder.h"
#include "update/webclient.h"
#include "updatefixture.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

// All the tests share one server, started once; its slowness gives the cancel test time to act in
// the middle of a download.
class TestFrmProgress : public QObject {
    Q_OBJECT

    UpdateServer m_server;
    // Kept so that the finished download can be compared byte for byte.
    QByteArray m_payload;

private slots:
    void initTestCase()
    {
        // The steps build on each other: prepare the server, put the file in its folder, start it,
        // then accept its certificate.
        QVERIFY2(m_server.prepare(), qPrintable(m_server.error()));
        // About two seconds of download: 64 pieces of 16 KiB, 30 ms apart.
        m_payload = QByteArray(1024 * 1024, 'u');
        QVERIFY(writeFile(m_server.served(u"big.zip"_s), m_payload));
        UpdateServer::Options slow;
        // In seconds per piece: 64 times 0.03 is about 1.9 seconds.
        slow.delay = 0.03;
        QVERIFY2(m_server.start(slow), qPrintable(m_server.error()));
        // The server's certificate comes from a test authority, which the client would not accept
        // without this.
        WebClient::setTestCaCertificates(QSslCertificate::fromPath(m_server.caFile()));
    }

    void layout()
    {
        TfrmProgress form;
        QCOMPARE(form.size(), QSize(405, 149));
        QCOMPARE(form.windowTitle(), u"عمليات در حال انجام"_s);
        QCOMPARE(form.layoutDirection(), Qt::RightToLeft);
        QCOMPARE(form.ProgressBar1->width(), 393);
        QCOMPARE(form.cxButton1->text(), u"قطع عمليات"_s);
        QCOMPARE(form.cxButton1->size(), QSize(75, 25));
        QCOMPARE(form.lblCounter2->layoutDirection(), Qt::LeftToRight);
        QCOMPARE(form.Timer1->interval(), 1000);
    }

    // Cancel answered No goes on to the whole file; Yes stops and leaves no file.
    void cancel_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("No continues") << int(mrNo);
        QTest::newRow("Yes stops") << int(mrYes);
    }
    void cancel()
    {
        QFETCH(int, answer);
        ScriptedDialogs dialogs;
        // Exactly one answer, for the one question that the cancel button asks.
        dialogs.answers = {answer};
        TfrmProgress form;
        QString speedAtStart, sizeText;
        // GetInetFile() returns only at the end of the download, so the click is planned ahead;
        // 300 ms falls well inside the two seconds.
        QTimer::singleShot(300, &form, [&] {
            speedAtStart = form.lblCounter2->text();
            sizeText = form.lblCounter1->text();
            form.cxButton1->click();
        });
        QTemporaryDir dir;
        const QString file = dir.filePath(u"big.zip"_s);
        WebClient web;
        // True for both answers: a cancelled download is not reported as a failure, and
        // terminated() tells the two apart.
        QVERIFY(web.GetInetFile(m_server.url() + u"/downloads/big.zip"_s, file, &form));
        QCOMPARE(dialogs.texts(), QStringList{u"آيا مطمئن هستيد؟"_s});
        // Read at 300 ms, before the one-second timer could have fired for the first time.
        QCOMPARE(speedAtStart, u"0"_s);
        // 1024 times 1024 bytes divided by 1024, with a thousands separator.
        QCOMPARE(sizeText, u"File Size: 1,024 KB"_s);
        QCOMPARE(form.terminated(), answer == mrYes);
        if (answer == mrYes) {
            QVERIFY(!QFileInfo::exists(file));
            // Hidden files are listed too, so a partly written file under another name would also
            // be found.
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        } else {
            QCOMPARE(readFile(file), m_payload);
            QCOMPARE(form.ProgressBar1->value(), form.ProgressBar1->maximum());
        }
    }

    // The navigation item runs the update; with no server set it says so.
    void navigationItemWithoutServer()
    {
        ScriptedDialogs dialogs;
        TestFolder folder;
        folder.connect();
        TaskRegistry::registerShippedTasks();
        // action() returns something callable; the second pair of brackets runs it.
        TaskRegistry::action(u"update"_s)();
        QCOMPARE(
            dialogs.texts(),
            QStringList{u"نشاني سايت بروز رساني تعريف نشده است ؛ آن را در منوي \"تنظيمات\" وارد کنيد (update_url)"_s});
    }
};

QTEST_MAIN(TestFrmProgress)
#include "tst_frmprogress.moc"
