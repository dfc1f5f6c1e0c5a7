// The payroll program: one main window whose tasks open as tabs.

#include "data/tdm.h"
#include "frmmain.h"
#include "guidialogs.h"
#include "payrollapplication.h"
#include "programlook.h"

#include <memory>
#include <new>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char *argv[])
{
    std::unique_ptr<PayrollApplication> app;
    try {
        app = std::make_unique<PayrollApplication>(argc, argv);
    } catch (const std::bad_alloc &) {
        return reportOutOfMemory(); // no window can be shown yet
    }
    QApplication::setApplicationName(u"payroll"_s);

    GuiDialogs dialogs;
    setDialogProvider(&dialogs);
    return PayrollApplication::runGuarded([] {
        setupProgramLook();
        auto dm = createDataModule();
        TfrmMain frmMain;
        frmMain.show();
        return QApplication::exec();
    });
}
