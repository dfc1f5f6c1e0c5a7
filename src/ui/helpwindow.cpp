#include "helpwindow.h"

#include "data/messages.h"
#include "data/tdm.h"
#include "windowfit.h"

#include <QApplication>
#include <QFileInfo>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
QPointer<HelpWindow> g_help;
}

HelpWindow::HelpWindow(QWidget *parent) : QDialog(parent, Qt::Window)
{
    setObjectName(u"helpWindow"_s);
    setWindowTitle(u"راهنماي نرم افزار"_s);
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_DeleteOnClose);
    browser = new QTextBrowser;
    browser->setLayoutDirection(Qt::RightToLeft);
    browser->setOpenExternalLinks(true);
    auto *contents = new QPushButton(u"فهرست"_s);
    auto *close = new QPushButton(u"بستن"_s);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(browser, 1);
    layout->addLayout(buttons);
    connect(contents, &QPushButton::clicked, this, [this] { showSection({}); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    fitToScreen(this, QSize(760, 640));
}

QString HelpWindow::section() const
{
    return browser->source().fragment();
}

void HelpWindow::showSection(const QString &section)
{
    QUrl url = QUrl::fromLocalFile(helpFile());
    if (!section.isEmpty())
        url.setFragment(section);
    browser->setSource(url);
    if (section.isEmpty())
        browser->verticalScrollBar()->setValue(0);
}

QString helpFile()
{
    return DM().programPath(u"help/index.html"_s);
}

void showHelp(const QString &section)
{
    if (!QFileInfo(helpFile()).isFile()) {
        ShowInformation(u"راهنماي نرم افزار در پوشه برنامه پيدا نشد : "_s + pathForMessage(helpFile()));
        return;
    }
    if (!g_help) {
        // A window of the main window, not of the form that asked: it outlives
        // that form's tab and any dialog it was opened from, and closes with
        // the program (a window of its own would keep the program running).
        QWidget *main = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMainWindow *>(w))
                main = w;
        }
        g_help = new HelpWindow(main);
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, g_help, &QObject::deleteLater);
    }
    g_help->showSection(section);
    g_help->show();
    g_help->raise();
    g_help->activateWindow();
}

HelpWindow *helpWindow()
{
    return g_help;
}

void showFormHelp(const QWidget *form)
{
    showHelp(QString::fromLatin1(form->metaObject()->className()));
}
