// Runs under the program's own application object, which the test's main
// creates in place of the usual one.

#include "payrollapplication.h"
#include "scripteddialogs.h"

#include <QEventLoop>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <new>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs out of memory in its handler of the first user event.
class Greedy : public QObject {
public:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            throw std::bad_alloc();
        return QObject::event(e);
    }
};

// The program's event loop, ended with 99 should nothing else end it.
int runEventLoop()
{
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(10000);
    return QApplication::exec();
}

const char *const withoutApplication = "--report-without-application";

} // namespace

class TestOutOfMemory : public QObject {
    Q_OBJECT
private slots:
    void inAnEventHandler()
    {
        ScriptedDialogs dialogs;
        Greedy greedy;
        QCoreApplication::postEvent(&greedy, new QEvent(QEvent::User));
        QCOMPARE(runEventLoop(), EXIT_FAILURE);
        QCOMPARE(dialogs.texts(), QStringList{u"حافظه کافي نيست ، عمليات متوقف شد"_s});
        QCOMPARE(dialogs.shown[0].kind, TMsgDlgType::mtError);
    }

    // Inside a modal loop (a dialog's exec): that loop and the program's both end.
    void inANestedLoop()
    {
        ScriptedDialogs dialogs;
        Greedy greedy;
        int inner = 0;
        QTimer::singleShot(0, [&inner, &greedy] {
            QEventLoop loop;
            QCoreApplication::postEvent(&greedy, new QEvent(QEvent::User));
            inner = loop.exec();
        });
        QCOMPARE(runEventLoop(), EXIT_FAILURE);
        QCOMPARE(inner, EXIT_FAILURE);
        QCOMPARE(dialogs.shown.size(), 1);
    }

    void inTheStartup()
    {
        ScriptedDialogs dialogs;
        QCOMPARE(PayrollApplication::runGuarded([]() -> int { throw std::bad_alloc(); }), EXIT_FAILURE);
        QCOMPARE(dialogs.texts(), QStringList{outOfMemoryText()});
        QCOMPARE(PayrollApplication::runGuarded([] { return 0; }), 0);
        QCOMPARE(dialogs.shown.size(), 1);
    }

    // Before any window can be shown, the message goes to standard error.
    void withoutAWindow()
    {
        QProcess self;
        self.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(withoutApplication)});
        QVERIFY(self.waitForFinished(30000));
        QCOMPARE(self.exitStatus(), QProcess::NormalExit);
        QCOMPARE(self.exitCode(), EXIT_FAILURE);
        QCOMPARE(QString::fromUtf8(self.readAllStandardError()), outOfMemoryText() + u'\n');
    }
};

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], withoutApplication) == 0)
        return reportOutOfMemory();
    PayrollApplication app(argc, argv);
    TestOutOfMemory test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_outofmemory.moc"
