// The payroll program: one main window whose tasks open as tabs.

#include "data/tdm.h"
#include "frmmain.h"
#include "guidialogs.h"
#include "programlook.h"

#include <QApplication>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"payroll"_s);
    setupProgramLook();

    GuiDialogs dialogs;
    setDialogProvider(&dialogs);
    auto dm = createDataModule();

    TfrmMain frmMain;
    frmMain.show();
    return QApplication::exec();
}
