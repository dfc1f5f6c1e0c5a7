// Renders the main window with the tip of the day to a PNG, on the offscreen
// platform, over a temporary copy of the program folder; with a second file
// name, also the insurance diskette form open in its tab, after a run of the
// sample workshop; with four more, the workshop and the bank editors, each on
// its list and its detail page; with one more, the bank transfer form; with
// two more, the preview of its list and the designer on the cover letter; with
// one more, the column mapping form over the sample workbook, its pairs made
// by the suggestion; with one more, the payroll form as the payslips; with one
// more, the insurance file viewer over the pair of the insurance form's run;
// with two more, the settings dialog and the guide at the insurance form's section;
// with one more, the home tab's month board over a year of records.
//     payroll_screenshot <file.png> [<insurance.png> [<site.png> <site-detail.png> <bank.png> <bank-detail.png>
//                        [<bankrep.png> [<preview.png> <designer.png> [<mapping.png> [<payslips.png>
//                        [<bimefile.png> [<settings.png> <help.png> [<home.png>]]]]]]]]]

#include "bimefile/frmbimefile.h"
#include "data/tdm.h"
#include "editors/frmbank.h"
#include "editors/frmsite.h"
#include "frmbankrep.h"
#include "frmbime.h"
#include "frmmain.h"
#include "frmpaylist.h"
#include "frmsettings.h"
#include "guidialogs.h"
#include "helpwindow.h"
#include "history/historystore.h"
#include "history/monthboard.h"
#include "home/homepage.h"
#include "insurance/coverletter.h"
#include "mapping/frmexcelmapping.h"
#include "programlook.h"
#include "report/report.h"
#include "report/reportdesigner.h"
#include "report/reportpreview.h"
#include "scripteddialogs.h"
#include "testfolder.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// An editor opened from its navigation row, on its list page and then on the
// detail page of its first row.
template <typename Editor> bool shootEditor(TfrmMain &window, int navigationRow, const char *list, const char *detail)
{
    window.openNavigationItem(navigationRow);
    QTest::qWait(200);
    auto *editor = window.findChild<Editor *>();
    if (!editor || !window.grab().save(QString::fromLocal8Bit(list)))
        return false;
    editor->editClick();
    QTest::qWait(200);
    const bool saved = window.grab().save(QString::fromLocal8Bit(detail));
    editor->cancelClick();
    return saved;
}

// The mapping form of the sample workshop: its caption row read, the pairs
// put back and made again by the suggestion, so that the picture shows the
// three lists with the first data row beside the captions.
bool shootMapping(TfrmMain &window, const char *file)
{
    window.openNavigationItem(1); // "تطبيق ستونها"
    QTest::qWait(200);
    auto *form = window.findChild<TfrmExcelMapping *>();
    if (!form)
        return false;
    ScriptedDialogs answers; // the message of a suggestion that finds nothing stays unseen
    form->cxCaptionNo->setText(u"3"_s);
    form->cxButton6->click();
    form->cxButton3->click();
    form->btnSuggest->click();
    QTest::qWait(200);
    return window.grab().save(QString::fromLocal8Bit(file));
}

// The home tab over a year of the sample workshop's record: its lists, bank
// files and payroll lists month by month, one bank file changed since written,
// and the chart of its insurable totals and headcount.
bool shootHome(TfrmMain &window, const char *file)
{
    HistoryStore store(DM());
    const QStringList months = MonthBoard::monthsEnding(MonthBoard::currentYm(), HomePage::boardMonths);
    for (int i = 0; i < months.size(); ++i) {
        OutputRecord r;
        r.site_code = 1;
        r.ym = months.at(i);
        r.written_at = u"2026-01-01T00:00:00Z"_s;
        r.path = u"/office/1/"_s + r.ym + u"/dskwor00.dbf"_s;
        r.sha256 = u"00"_s;
        r.kind = outputkind::insurance;
        r.employees = 9 + i / 3;
        r.insurable = qint64(r.employees) * (110000000 + 2500000 * i);
        store.insert(r, {});
        if (i == months.size() - 1)
            break; // this month's bank file and payroll list are still to come
        r.kind = outputkind::bank;
        r.bank_name = u"ملت"_s;
        r.total = *r.insurable * 9 / 10;
        const qint64 bank = store.insert(r, {});
        if (i == months.size() - 3)
            store.setStates({{bank, u"changed"_s}});
        r.kind = outputkind::paylist;
        store.insert(r, {});
    }
    window.findChild<QTabWidget *>()->setCurrentIndex(0);
    window.homePage()->reload();
    window.homePage()->showChart(1);
    QTest::qWait(300);
    return window.grab().save(QString::fromLocal8Bit(file));
}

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
    // The sample workshop's list, written into a scratch folder, so that the
    // picture shows what a run reports under the buttons.
    auto *form = window.findChild<TfrmBime *>();
    QTemporaryDir dest;
    if (form) {
        ScriptedDialogs answers; // Yes to the sheet name, the success message unseen
        form->cxButtonEdit3->setText(dest.path());
        form->cxButton1->click();
    }
    QTest::qWait(200);
    if (!window.grab().save(QString::fromLocal8Bit(argv[2])))
        return 1;
    if (argc < 7)
        return 0;
    if (!shootEditor<TfrmSite>(window, 0, argv[3], argv[4]) || !shootEditor<TfrmBank>(window, 6, argv[5], argv[6]))
        return 1;
    if (argc < 8)
        return 0;
    window.openNavigationItem(3); // "تهيه فايل بانک": the sample workshop, chosen by itself
    QTest::qWait(200);
    auto *bank = window.findChild<TfrmBankRep *>();
    if (bank)
        bank->cxLookupComboBox1->setCurrentIndex(0); // saderat, which numbers its files
    QTest::qWait(200);
    if (!window.grab().save(QString::fromLocal8Bit(argv[7])))
        return 1;
    if (argc < 10 || !bank)
        return argc < 10 ? 0 : 1;
    bank->cxButton3->click(); // the sample workshop's list in its preview
    if (!bank->lastPreview)
        return 1;
    bank->lastPreview->resize(900, 760);
    QTest::qWait(300);
    if (!bank->lastPreview->grab().save(QString::fromLocal8Bit(argv[8])))
        return 1;
    Report letter;
    letter.loadTemplate(cover_letter_template(DM()));
    letter.setDataset(cover_letter_sample());
    ReportDesigner designer(letter);
    designer.show();
    designer.select({1, 1});
    QTest::qWait(300);
    if (!designer.grab().save(QString::fromLocal8Bit(argv[9])))
        return 1;
    designer.close();
    if (argc < 11 || !shootMapping(window, argv[10]))
        return argc < 11 ? 0 : 1;
    if (argc < 12)
        return 0;
    window.openNavigationItem(8); // "فيش حقوقي": the sample workshop, chosen by itself
    QTest::qWait(200);
    if (auto *payslips = window.findChild<TfrmPayList *>())
        payslips->cxMaskEdit1->setText(u"140311"_s);
    QTest::qWait(200);
    if (!window.grab().save(QString::fromLocal8Bit(argv[11])))
        return 1;
    if (argc < 13)
        return 0;
    window.openNavigationItem(5); // "نمايش محتواي فايل بيمه" over the pair the insurance form wrote
    QTest::qWait(200);
    auto *viewer = window.findChild<TfrmBimeFile *>();
    if (!viewer)
        return 1;
    viewer->cxButtonEdit1->setText(QDir(dest.path()).filePath(u"dskwor00.dbf"_s));
    viewer->loadPair();
    QTest::qWait(200);
    if (!window.grab().save(QString::fromLocal8Bit(argv[12])))
        return 1;
    if (argc < 15)
        return 0;
    TfrmSettings settings;
    settings.show();
    QTest::qWait(200);
    if (!settings.grab().save(QString::fromLocal8Bit(argv[13])))
        return 1;
    settings.close();
    showHelp(u"TfrmBime"_s);
    if (!helpWindow())
        return 1;
    helpWindow()->resize(760, 560);
    QTest::qWait(300);
    if (!helpWindow()->grab().save(QString::fromLocal8Bit(argv[14])))
        return 1;
    helpWindow()->close();
    return argc < 16 || shootHome(window, argv[15]) ? 0 : 1;
}
