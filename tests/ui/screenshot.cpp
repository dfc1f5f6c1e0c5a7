// Renders the main window with the tip of the day to a PNG, on the offscreen
// platform, over a temporary copy of the program folder; with a second file
// name, also the insurance diskette form open in its tab.
//     payroll_screenshot <file.png> [<insurance.png>]

#include "frmmain.h"
#include "guidialogs.h"
#include "programlook.h"
#include "testfolder.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    setupProgramLook();
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"main.png"_s;

    GuiDialogs dialogs;
    setDialogProvider(&dialogs);
    TestFolder folder;
    TfrmMain window;
    window.setWindowState(Qt::WindowNoState);
    window.resize(1100, 700);
    window.show();
    if (!QTest::qWaitFor([&window] { return window.tipWindow() && window.tipWindow()->isVisible(); }, 5000))
        return 1;
    QTest::qWait(200);

    QPixmap shot = window.grab();
    QPixmap tip = window.tipWindow()->grab();
    QPainter painter(&shot);
    const QPoint at((shot.width() - tip.width()) / 2, (shot.height() - tip.height()) / 2);
    // A thin border stands for the tip's window frame.
    painter.fillRect(QRect(at, tip.size()).adjusted(-1, -1, 1, 1), QColor(0x70, 0x70, 0x70));
    painter.drawPixmap(at, tip);
    painter.end();
    if (!shot.save(out))
        return 1;
    if (argc < 3)
        return 0;

    window.tipWindow()->close();
    window.openNavigationItem(2); // "تهيه ديسکت بيمه"
    QTest::qWait(200);
    return window.grab().save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
