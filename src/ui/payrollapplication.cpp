#include "payrollapplication.h"

#include "data/messages.h"

#include <cstdio>
#include <cstdlib>
#include <new>

using namespace Qt::Literals::StringLiterals;

namespace {

// A second failure while the first is being reported goes to standard error only.
bool g_reporting = false;

void toStandardError(const QString &text)
{
    std::fputs(text.toUtf8().constData(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

bool showInDialog(const QString &text)
{
    if (g_reporting || !qobject_cast<QApplication *>(QCoreApplication::instance()) || !dialogProvider())
        return false;
    g_reporting = true;
    bool shown = true;
    try {
        MessageDialog(text, TMsgDlgType::mtError, mbOKOnly);
    } catch (...) {
        shown = false;
    }
    g_reporting = false;
    return shown;
}

} // namespace

QString outOfMemoryText()
{
    return u"حافظه کافي نيست ، عمليات متوقف شد"_s;
}

int reportOutOfMemory()
{
    const QString text = outOfMemoryText();
    if (!showInDialog(text))
        toStandardError(text);
    return EXIT_FAILURE;
}

PayrollApplication::PayrollApplication(int &argc, char **argv) : QApplication(argc, argv) {}

int PayrollApplication::runGuarded(const std::function<int()> &body)
{
    try {
        return body();
    } catch (const std::bad_alloc &) {
        return reportOutOfMemory();
    }
}

// Every event of the program passes here: the handler that ran out of memory
// is abandoned, and every event loop ends with the failure status.
bool PayrollApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc &) {
        QCoreApplication::exit(reportOutOfMemory());
        return false;
    }
}
