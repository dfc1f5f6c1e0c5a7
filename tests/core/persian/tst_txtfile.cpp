// The text file writer: byte-order marks, encodings, errors, appending.

#include "base/apperror.h"
#include "persian/txtfile.h"
#include "testfolder.h"

#include <QFile>
#include <QTemporaryDir>

#include <QTest>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(TMyCharSet)

namespace {

QString errorOf(TTxtFile &writer, const QString &text)
{
    try {
        writer.txtfilewrite(text, true);
    } catch (const AppError &e) {
        return e.message();
    }
    return {};
}
} // namespace

class TstTxtFile : public QObject {
    Q_OBJECT

private slots:
    void newFile_data();
    void newFile();
    void appendWritesNoSecondMark();
    void emptyTextOnNewFile();
    void errors();
    void unwritableFile();
    void writeAtStartKeepsLength();
    void ansiCloseCharacters_data();
    void ansiCloseCharacters();

private:
    QTemporaryDir m_dir;
};

void TstTxtFile::newFile_data()
{
    QTest::addColumn<TMyCharSet>("charSet");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    const QString done = u"با موفقيت خاتمه يافت"_s;
    const QByteArray doneUtf8 = QByteArray(reinterpret_cast<const char *>(u8"با موفقيت خاتمه يافت"));
    QTest::newRow("utf8 with mark") << TMyCharSet::utf8_with_Bom << done << QByteArray("\xEF\xBB\xBF" + doneUtf8);
    QTest::newRow("utf8 without mark") << TMyCharSet::utf8_without_Bom << done << doneUtf8;
    QTest::newRow("utf16 big-endian") << TMyCharSet::utf16_be_bom << u"A"_s << QByteArray::fromHex("FEFF0041");
    QTest::newRow("utf16 little-endian") << TMyCharSet::utf16_le_bom << u"A"_s << QByteArray::fromHex("FFFE4100");
    QTest::newRow("utf16 little-endian Persian")
        << TMyCharSet::utf16_le_bom << u"بک"_s << QByteArray::fromHex("FFFE2806A906");
    QTest::newRow("utf16 big-endian surrogates")
        << TMyCharSet::utf16_be_bom << u"\U0001F600"_s << QByteArray::fromHex("FEFFD83DDE00");
    QTest::newRow("ansi: no mark, not even by chance")
        << TMyCharSet::Ansi << u"\u00EF\u00BB\u061F"_s << QByteArray::fromHex("EFBBBF");
    QTest::newRow("ansi letters") << TMyCharSet::Ansi << u"ب ک 12\r\n"_s << QByteArray::fromHex("C820982031320D0A");
}

void TstTxtFile::newFile()
{
    QFETCH(TMyCharSet, charSet);
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    TTxtFile writer;
    writer.CharSet = charSet;
    writer.FileName = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_') + u".txt"_s);
    QCOMPARE(writer.txtfilewrite(text, true), qint64(bytes.size()));
    QCOMPARE(bytesOf(writer.FileName).toHex(' '), bytes.toHex(' '));
}

void TstTxtFile::appendWritesNoSecondMark()
{
    TTxtFile writer;
    writer.CharSet = TMyCharSet::utf16_le_bom;
    writer.FileName = m_dir.filePath(u"append.txt"_s);
    QCOMPARE(writer.txtfilewrite(u"A"_s, true), 4);
    QCOMPARE(writer.txtfilewrite(u"\r\n"_s, true), 8);
    QCOMPARE(writer.txtfilewrite(u"B"_s, true), 10);
    QCOMPARE(bytesOf(writer.FileName), QByteArray::fromHex("FFFE41000D000A004200"));
}

void TstTxtFile::emptyTextOnNewFile()
{
    TTxtFile writer;
    writer.CharSet = TMyCharSet::utf8_with_Bom;
    writer.FileName = m_dir.filePath(u"empty.txt"_s);
    QCOMPARE(writer.txtfilewrite(QString(), true), 3);
    QCOMPARE(bytesOf(writer.FileName), QByteArray("\xEF\xBB\xBF"));
    writer.CharSet = TMyCharSet::Ansi;
    writer.FileName = m_dir.filePath(u"empty-ansi.txt"_s);
    QCOMPARE(writer.txtfilewrite(QString(), true), 0);
    QVERIFY(QFile::exists(writer.FileName));
}

void TstTxtFile::errors()
{
    const QString noCharSet = u"خاصیت CharSet تنطیم نشده است"_s;
    const QString noFile = u"فايل انتخاب نشده است"_s;
    TTxtFile writer; // CharSet None, FileName empty: the CharSet comes first
    QCOMPARE(errorOf(writer, u"x"_s), noCharSet);
    writer.FileName = m_dir.filePath(u"never.txt"_s);
    QCOMPARE(errorOf(writer, u"x"_s), noCharSet);
    QVERIFY(!QFile::exists(writer.FileName));
    writer.CharSet = TMyCharSet::utf8_with_Bom;
    writer.FileName.clear();
    QCOMPARE(errorOf(writer, u"x"_s), noFile);
}

void TstTxtFile::unwritableFile()
{
    TTxtFile writer;
    writer.CharSet = TMyCharSet::Ansi;
    writer.FileName = m_dir.path(); // a folder
    QVERIFY(!errorOf(writer, u"x"_s).isEmpty());
    writer.FileName = m_dir.filePath(u"no-such-folder/x.txt"_s);
    QVERIFY(!errorOf(writer, u"x"_s).isEmpty());
    QVERIFY(!QFile::exists(writer.FileName));
}

void TstTxtFile::writeAtStartKeepsLength()
{
    TTxtFile writer;
    writer.CharSet = TMyCharSet::utf8_without_Bom;
    writer.FileName = m_dir.filePath(u"start.txt"_s);
    writer.txtfilewrite(u"abcdef"_s, true);
    QCOMPARE(writer.txtfilewrite(u"XY"_s, false), 6);
    QCOMPARE(bytesOf(writer.FileName), QByteArray("XYcdef"));
}

void TstTxtFile::ansiCloseCharacters_data()
{
    // What Windows writes for characters code page 1256 lacks (its best fit),
    // and "?" where it knows nothing close.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("Persian yeh as Arabic yeh") << u"\u06CC"_s << QByteArray("\xED");
    QTest::newRow("Arabic-Indic digits") << u"\u0660\u0669"_s << QByteArray("09");
    QTest::newRow("Persian digits") << u"\u06F1\u06F4\u06F0\u06F3"_s << QByteArray("1403");
    QTest::newRow("presentation forms") << u"\uFEF3\uFB8F\uFE8D"_s << QByteArray("\xED\x98\xC7");
    QTest::newRow("full-width") << u"\uFF21\uFF10\uFF01"_s << QByteArray("A0!");
    QTest::newRow("accented capital") << u"\u00C9"_s << QByteArray("E");
    QTest::newRow("letters of the code page")
        << u"\u0628\u06A9\u067E\u06AF\u0698\u0686"_s << QByteArray("\xC8\x98\x81\x90\x8E\x8D");
    QTest::newRow("nothing close") << u"\u4F60\uFEF5"_s << QByteArray("??");
}

void TstTxtFile::ansiCloseCharacters()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(TTxtFile::WideStringToString(text, 1256).toHex(' '), bytes.toHex(' '));
}

QTEST_APPLESS_MAIN(TstTxtFile)
#include "tst_txtfile.moc"
