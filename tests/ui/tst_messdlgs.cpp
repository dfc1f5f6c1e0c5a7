/*
 * Puts message dialogs through their modal loop and checks the answers, layout, captions and fonts
 * that come out. Since exec blocks, the key press, click or close is queued on a zero timer first
 * and runs inside the loop. The checks on buttons, text and icon find the widgets by object name,
 * so those names are part of what is tested. The last two tests go through GuiDialogs and reach
 * the open dialog as the active modal widget. initTestCase must come first, because the custom
 * title and the font checks rest on what it sets.
 */
#include "guidialogs.h"
#include "messagelabel.h"
#include "messdlgs.h"
#include "programfonts.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {
// Runs the dialog modally and presses the key on it once it is up.
int runWithKey(TMessageForm &form, int key)
{
    // Queued before exec, which does not return until the dialog ends. With the form as context,
    // the call is dropped if the form is destroyed first.
    QTimer::singleShot(0, &form, [&form, key] {
        // The key goes to the focused button where there is one, as real typing would, and to the
        // form only when nothing has the focus.
        QWidget *target = form.focusWidget() ? form.focusWidget() : &form;
        QTest::keyClick(target, Qt::Key(key));
    });
    return form.exec();
}
} // namespace

class TestMessDlgs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The custom kind has no title of its own and falls back on this name; the "custom" row of
        // titlesAndIcons compares with it.
        QApplication::setApplicationDisplayName(u"برنامه"_s);
        registerTahoma(); // the dialog asks for Tahoma itself
    }

    void keys_data()
    {
        // Column types must match the streamed values and the QFETCH types exactly, hence the
        // casts in the rows.
        QTest::addColumn<uint>("buttons");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::newRow("yes-no enter") << uint(mbYesNo) << int(Qt::Key_Return) << 6;
        QTest::newRow("yes-no esc") << uint(mbYesNo) << int(Qt::Key_Escape) << 7;
        QTest::newRow("yes-no-cancel enter") << uint(mbYesNoCancel) << int(Qt::Key_Return) << 6;
        QTest::newRow("yes-no-cancel esc") << uint(mbYesNoCancel) << int(Qt::Key_Escape) << 2;
        // Key_Enter is the keypad key, the other rows use Key_Return; both have to press the
        // default button.
        QTest::newRow("ok enter") << uint(mbOKOnly) << int(Qt::Key_Enter) << 1;
        // With OK alone, Esc gives the same 1 as the button, not the 2 of a dialog with Cancel.
        QTest::newRow("ok esc") << uint(mbOKOnly) << int(Qt::Key_Escape) << 1;
        QTest::newRow("abort-retry-ignore enter") << uint(mbAbort | mbRetry | mbIgnore) << int(Qt::Key_Return) << 4;
    }
    void keys()
    {
        QFETCH(uint, buttons);
        QFETCH(int, key);
        QFETCH(int, result);
        TMessageForm form(u"آيا مطمئن هستيد؟"_s, TMsgDlgType::mtConfirmation, buttons);
        QCOMPARE(runWithKey(form, key), result);
    }

    // The title bar's X and Alt+F4 answer as Esc does: No, or Cancel where there is one.
    void closeBoxAnswersNoOrCancel()
    {
        TMessageForm yesNo(u"متن"_s, TMsgDlgType::mtConfirmation, mbYesNo);
        // close() sends the form a close event without the need for a window manager's title bar.
        QTimer::singleShot(0, &yesNo, [&yesNo] { yesNo.close(); });
        QCOMPARE(yesNo.exec(), 7);
        TMessageForm withCancel(u"متن"_s, TMsgDlgType::mtConfirmation, mbYesNoCancel);
        QTimer::singleShot(0, &withCancel, [&withCancel] { withCancel.close(); });
        QCOMPARE(withCancel.exec(), 2);
    }

    void escWithoutCancelButtonDoesNothing()
    {
        TMessageForm form(u"متن"_s, TMsgDlgType::mtWarning, mbAbort | mbIgnore);
        QTimer::singleShot(0, &form, [&form] {
            QTest::keyClick(&form, Qt::Key_Escape);
            QVERIFY(form.isVisible());
            // Ends the loop that Esc left running. The 5 expected below therefore comes from
            // Ignore and not from the key.
            form.findChild<QPushButton *>(u"Ignore"_s)->click();
        });
        QCOMPARE(form.exec(), 5);
    }

    // Every button in table order from left to right, with its name and
    // caption, the group centred, the text right to left.
    void buttonsStandInTableOrder()
    {
        // The twelve low bits are set, one for each button of the table.
        TMessageForm form(u"متن"_s, TMsgDlgType::mtInformation, 0xFFF);
        const auto &table = MessageTexts::buttons();
        // Starting at -1 lets the first button stand at 0, while the strict comparison still
        // rejects two buttons at the same x.
        int lastX = -1;
        for (const auto &b : table) {
            auto *button = form.findChild<QPushButton *>(QString::fromLatin1(b.componentName));
            QVERIFY2(button, b.componentName);
            QCOMPARE(button->text(), b.caption);
            QVERIFY(button->x() > lastX);
            lastX = button->x();
        }
        const auto &m = form.metrics();
        // Twelve buttons have eleven gaps between them.
        QCOMPARE(m.buttonGroupWidth, 12 * m.buttonWidth + 11 * m.buttonSpacing);
        // Yes is the leftmost button, so its x is the left edge of the group: a form 1000 wide
        // with a group of 900 puts it at 50.
        QCOMPARE(form.findChild<QPushButton *>(u"Yes"_s)->x(), (form.width() - m.buttonGroupWidth) / 2);
        QCOMPARE(form.findChild<QPushButton *>(u"OK"_s)->isDefault(), true);
        QCOMPARE(form.findChild<QLabel *>(u"Message"_s)->layoutDirection(), Qt::RightToLeft);
    }

    void titlesAndIcons_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("icon");
        QTest::newRow("warning") << 0 << u"هشدار"_s << true;
        QTest::newRow("error") << 1 << u"خطا"_s << true;
        QTest::newRow("information") << 2 << u"توجه"_s << true;
        QTest::newRow("confirmation") << 3 << u"تایید"_s << true;
        QTest::newRow("custom") << 4 << u"برنامه"_s << false;
    }
    void titlesAndIcons()
    {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(bool, icon);
        // The rows hold plain numbers, so the numeric order of the enumerators is tested along
        // with the titles.
        TMessageForm form(u"پيام"_s, TMsgDlgType(kind), mbOKOnly);
        QCOMPARE(form.windowTitle(), title);
        auto *image = form.findChild<QLabel *>(u"Image"_s);
        // Without an icon the label must not exist at all; an empty one would fail here.
        QCOMPARE(image != nullptr, icon);
        if (image)
            QCOMPARE(image->geometry(), QRect(form.metrics().horzMargin, form.metrics().vertMargin, 32, 32));
    }

    void layout()
    {
        TMessageForm oneLine(u"يک خط"_s, TMsgDlgType::mtInformation, mbOKOnly);
        const auto &m1 = oneLine.metrics();
        // The taller of icon and text sets the row's height: text 20 high gives 32, text 50 high
        // gives 50.
        QCOMPARE(m1.iconTextSize.height(), qMax(32, m1.textSize.height()));
        // The wider of the message row and the button group decides. With a row of 150, a group of
        // 80 and margins of 10, the form is 170 wide.
        QCOMPARE(oneLine.width(), qMax(m1.iconTextSize.width(), m1.buttonGroupWidth) + 2 * m1.horzMargin);
        QCOMPARE(oneLine.height(), m1.iconTextSize.height() + m1.buttonHeight + m1.vertSpacing + 2 * m1.vertMargin);

        // A long message wraps at half the screen width and grows downwards.
        const int half = QGuiApplication::primaryScreen()->geometry().width() / 2;
        const QString longText = QStringList(200, u"حقوق و دستمزد"_s).join(u' ');
        TMessageForm form(longText, TMsgDlgType::mtWarning, mbYesNo);
        const auto &m = form.metrics();
        QVERIFY(m.textSize.width() <= half);
        QVERIFY(m.textSize.height() > 5 * m1.textSize.height());
        // The limit of half a screen holds for the text only; the icon, its spacing and both
        // margins come on top.
        QVERIFY(form.width() <= half + 32 + m.horzSpacing + 2 * m.horzMargin);
        auto *message = form.findChild<QLabel *>(u"Message"_s);
        // Row width less text width leaves the icon and its spacing: a row of 342, text of 300 and
        // a margin of 10 put the label at x 52. The label is twice as high as the measured text,
        // yet the buttons below are placed by the row's height, not the label's.
        QCOMPARE(message->geometry(), QRect(m.iconTextSize.width() - m.textSize.width() + m.horzMargin, m.vertMargin,
                                            m.textSize.width(), 2 * m.textSize.height()));
        // This is the family asked for; tahomaThroughout checks the one really used, through
        // QFontInfo.
        QCOMPARE(message->font().family(), u"Tahoma"_s);
        QVERIFY(message->font().bold());
        // The buttons sit under the text.
        QCOMPARE(form.findChild<QPushButton *>(u"Yes"_s)->y(), m.iconTextSize.height() + m.vertMargin + m.vertSpacing);
    }

    // A message of two lines (\r\n between them): the label holds both, and
    // neither line's text reaches into the other's.
    void twoLines()
    {
        TMessageForm form(u"خط اول پيام گزارش\r\nخط دوم پيام گزارش"_s, TMsgDlgType::mtError, mbOKOnly);
        auto *message = form.findChild<MessageLabel *>(u"Message"_s);
        QVERIFY(message);
        const QFontMetrics fm(message->font());
        QVERIFY(form.metrics().textSize.height() >= 2 * fm.lineSpacing());
        QVERIFY(message->height() >= 2 * fm.lineSpacing());
        const QList<QRectF> lines = message->lineRects();
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].bottom() <= lines[1].top(),
                 qPrintable(u"%1 > %2"_s.arg(lines[0].bottom()).arg(lines[1].top())));
        // Compared with the measured text and not with the label, whose double height would hide a
        // line that runs over.
        QVERIFY(lines[1].bottom() <= form.metrics().textSize.height());
        QVERIFY(lines[0].width() <= form.metrics().textSize.width());
    }

    // The dialog's own font is Tahoma: the message and the buttons.
    void tahomaThroughout()
    {
        TMessageForm form(u"متن"_s, TMsgDlgType::mtInformation, mbYesNoCancel);
        QStringList families;
        for (QWidget *w : form.findChildren<QWidget *>())
            families << QFontInfo(w->font()).family();
        QCOMPARE(families, QStringList(families.size(), u"Tahoma"_s));
        // The message and three buttons make at least four; without this an empty list would pass
        // the comparison above.
        QVERIFY(families.size() >= 4);
    }

    // The installed front end uses this dialog.
    void guiDialogsShowIt()
    {
        GuiDialogs gui;
        // The provider is a local object, so the previous one has to be put back before the test
        // returns.
        DialogProvider *previous = setDialogProvider(&gui);
        QString title;
        // The form does not exist yet and cannot be captured, so it is looked up once the modal
        // loop runs.
        QTimer::singleShot(0, [&title] {
            auto *form = qobject_cast<TMessageForm *>(QApplication::activeModalWidget());
            QVERIFY(form);
            title = form->windowTitle();
            QTest::keyClick(form, Qt::Key_Escape);
        });
        QCOMPARE(MessageDialog(u"حذف شود؟"_s, TMsgDlgType::mtConfirmation, mbYesNo), 7);
        // Also shows that the lambda found the form, as the title is empty until then.
        QCOMPARE(title, u"تایید"_s);
        setDialogProvider(previous);
    }

    // The plain question (overwrite an exported workbook?) is No when closed
    // with Esc or its close box, never Yes.
    void plainQuestionClosedIsNo()
    {
        GuiDialogs gui;
        for (bool escape : {true, false}) {
            QTimer::singleShot(0, [escape] {
                QWidget *box = QApplication::activeModalWidget();
                QVERIFY(box);
                if (escape)
                    QTest::keyClick(box, Qt::Key_Escape);
                else
                    box->close();
            });
            // Blocks until the queued lambda has closed the box, so each round needs a timer of
            // its own.
            QVERIFY(!gui.plainConfirm(u"رونويسي شود؟"_s));
        }
    }
};

QTEST_MAIN(TestMessDlgs)
#include "tst_messdlgs.moc"
