/*
 * Checks the look the program takes on at startup and where Qt's Persian translation is loaded
 * from. The first test calls setupProgramLook and then reads the results back from the
 * application, a standard context menu and a live tooltip. The second calls loadQtTranslation on
 * temporary folders, with and without a translation file, and compares the path it returns.
 */
#include "programfonts.h"
#include "programlook.h"
#include "testfolder.h"

#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

using namespace Qt::Literals::StringLiterals;

namespace {
// One character from U+0600 to U+06FF is enough, so a Persian menu text with a Latin shortcut in
// it still passes.
bool isPersian(const QString &text)
{
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0x0600 && c.unicode() <= 0x06FF; });
}

// The tooltip on the screen, once shown.
QWidget *shownToolTip()
{
    // QTipLabel is private to Qt, so it can only be recognised by its class name.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->inherits("QTipLabel") && w->isVisible())
            return w;
    }
    // Null makes QTRY_VERIFY ask again until the tooltip is up.
    return nullptr;
}
} // namespace

class TestProgramLook : public QObject {
    Q_OBJECT
private slots:
    // What main does before its first window: the caption, Tahoma, and Qt's
    // own texts in Persian from the build's program folder.
    void startupLook()
    {
        setupProgramLook();
        QCOMPARE(QApplication::applicationDisplayName(), u"حقوق و دستمزد مبتني بر اکسل"_s);
        QCOMPARE(QApplication::layoutDirection(), Qt::RightToLeft);
        QCOMPARE(QFontInfo(QApplication::font()).family(), u"Tahoma"_s);

        QLineEdit box;
        box.setText(u"متن"_s);
        // The caller owns the menu that createStandardContextMenu returns.
        std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
        QStringList texts;
        for (QAction *a : menu->actions()) {
            if (!a->isSeparator())
                texts << a->text();
        }
        // Keeps the loop below from passing on an empty menu.
        QVERIFY(texts.size() >= 6);
        for (const QString &t : texts)
            QVERIFY2(isPersian(t), qPrintable(t));
        QVERIFY(isPersian(QCoreApplication::translate("QPlatformTheme", "Cancel")));

        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QToolTip::showText(box.mapToGlobal(QPoint(2, 2)), u"راهنما"_s, &box);
        QTRY_VERIFY(shownToolTip());
        QCOMPARE(QFontInfo(shownToolTip()->font()).family(), u"Tahoma"_s);
        QToolTip::hideText();
    }

    // The file beside the program comes first; Qt's own folder is the fallback.
    void translationLookupOrder()
    {
        const QString builtCopy = TestFolder::builtProgramFolder() + u"/translations/qtbase_fa.qm"_s;
        QVERIFY2(QFile::exists(builtCopy), qPrintable(builtCopy));

        QTemporaryDir beside;
        QDir(beside.path()).mkdir(u"translations"_s);
        const QString copy = beside.filePath(u"translations/qtbase_fa.qm"_s);
        // The copy lies in a folder of its own, so the returned path tells which file was taken.
        QVERIFY(QFile::copy(builtCopy, copy));
        QCOMPARE(loadQtTranslation(beside.path()), copy);

        QTemporaryDir empty;
        const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        // Canonical paths, as the same file may be reached through links or a differently written
        // folder.
        QCOMPARE(QFileInfo(loadQtTranslation(empty.path())).canonicalFilePath(),
                 QFileInfo(qtFolder + u"/qtbase_fa.qm"_s).canonicalFilePath());
    }
};

QTEST_MAIN(TestProgramLook)
#include "tst_programlook.moc"
