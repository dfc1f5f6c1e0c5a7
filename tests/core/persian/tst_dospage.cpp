// The Iran System code page: writing, reading, and the round trip of real text.

#include "persian/codepage1256.h"
#include "persian/dostextcheck.h"
#include "persian/stom.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// DOS text as the hex of its bytes, stored order.
QString hex(const QString &dos)
{
    // Each character of a DOS text stands for one byte by way of code page 1256. Upper case and
    // single spaces match the way the rows are written.
    return QString::fromLatin1(cp1256::encode(dos).toHex(' ').toUpper());
}

QString fromHex(const QString &h)
{
    // The way back from hex(). QByteArray::fromHex skips the spaces between the bytes.
    return cp1256::decode(QByteArray::fromHex(h.toLatin1()));
}
} // namespace

// Checks the conversion in three steps: wintodos() against fixed bytes, dostowin() from fixed
// bytes, and both in a row on whole phrases. The helpers MyFunc() and isEnglish() are tested on
// their own, and so is the check that refuses texts the code page cannot hold. No test keeps state
// for another.
class TstDosPage : public QObject {
    Q_OBJECT

private slots:
    // Qt Test takes a slot ending in _data as the source of rows for the slot of the same name, so
    // the two names must be changed together.
    void wintodos_data();
    void wintodos();
    void dostowin_data();
    void dostowin();
    void roundTrip_data();
    void roundTrip();
    void myFunc_data();
    void myFunc();
    void isEnglish();
    void emptyText();
    void textsThePairCannotHold_data();
    void textsThePairCannotHold();
};

void TstDosPage::wintodos_data()
{
    // Bytes are in stored order, which runs against the reading order for Persian: زن is F6 A5,
    // the noon first and the zeh after it.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("bytes");
    // Vectors any correct converter gives.
    QTest::newRow("سرخرود") << u"سرخرود"_s << u"A2 F8 A4 A1 A4 A8"_s;
    // The byte depends on the neighbours: the noon joined to a following heh is F7, while the noon
    // that ends زن is F6.
    QTest::newRow("الحسنه") << u"الحسنه"_s << u"F9 F7 A8 9F F3 90"_s;
    QTest::newRow("صندوق") << u"صندوق"_s << u"EB F8 A2 F7 AC"_s;
    QTest::newRow("محمد") << u"محمد"_s << u"A2 F5 9F F5"_s;
    QTest::newRow("مرد") << u"مرد"_s << u"A2 A4 F5"_s;
    QTest::newRow("زن") << u"زن"_s << u"F6 A5"_s;
    QTest::newRow("ایرانی") << u"ایرانی"_s << u"FC F7 90 A4 FE 90"_s;
    // The words are stored last to first, but the letters of EGA and VGA keep their own order.
    QTest::newRow("Latin inside Persian")
        << u"تبدیل VGA به EGA"_s << u"45 47 41 20 F9 93 20 56 47 41 20 F1 FE A2 93 97"_s;
    // Joined on both sides: the initial shape, never the medial one.
    QTest::newRow("heh between letters") << u"مهدی"_s << u"FD A2 FB F5"_s;
    // The yeh after lam is FC. In the row above it follows dal, which does not join onward, and is
    // FD.
    QTest::newRow("ain between letters") << u"علی"_s << u"FC F3 E4"_s;
    QTest::newRow("two words") << u"علی رضایی"_s << u"FC FE 91 AE A4 20 FC F3 E4"_s;
    // Four letters give three bytes, as lam and alef share F2.
    QTest::newRow("keheh and lam-alef") << u"کلاس"_s << u"A7 F2 EE"_s;
    QTest::newRow("lam-alef alone") << u"لا"_s << u"F2"_s;
    QTest::newRow("yeh with hamza inside") << u"مسئول"_s << u"F1 F8 8E A8 F5"_s;
    QTest::newRow("yeh with hamza after reh") << u"رئیس"_s << u"A7 FE 8E A4"_s;
    // A digit is 80 plus its value. The number comes first in storage but is not turned round
    // itself.
    QTest::newRow("digits keep their order") << u"ب 12"_s << u"81 82 20 92"_s;
    QTest::newRow("Latin keeps its order") << u"ab ب"_s << u"92 20 61 62"_s;
    // The slash belongs to the run of digits, so year, month and day do not change places.
    QTest::newRow("date") << u"1403/12/30"_s << u"81 84 80 83 2F 81 82 2F 83 80"_s;
    QTest::newRow("Arabic yeh as Persian yeh") << u"علي"_s << u"FC F3 E4"_s;
    QTest::newRow("sign outside the table passes") << u"ب-ب"_s << u"92 2D 92"_s;
    // Mends: each of these used to come back as another letter or lose its place.
    QTest::newRow("mend: parentheses mirrored") << u"(الف)"_s << u"28 E9 F3 90 29"_s;
    QTest::newRow("mend: Arabic comma 8A") << u"ب،ب"_s << u"92 8A 92"_s;
    QTest::newRow("mend: tatweel 8B") << u"ـ"_s << u"8B"_s;
    QTest::newRow("mend: question mark 8C") << u"چرا؟"_s << u"8C 90 A4 9D"_s;
    // The non-joiner becomes a real space, 20, so the yeh keeps its final shape FC and the two
    // parts stay apart.
    QTest::newRow("mend: non-joiner as space") << u"علی\u200Cاکبر"_s << u"A4 93 EE 90 20 FC F3 E4"_s;
    QTest::newRow("mend: alef maksura as yeh") << u"على"_s << u"FC F3 E4"_s;
    // The hamza is lost for good: 90 is also the plain alef, so reading gives ا. The same goes for
    // teh marbuta written as heh.
    QTest::newRow("mend: alef with hamza above") << u"أحمد"_s << u"A2 F5 9F 90"_s;
    QTest::newRow("mend: alef with hamza below") << u"إیران"_s << u"F6 90 A4 FE 90"_s;
    QTest::newRow("mend: teh marbuta as heh") << u"فاطمة"_s << u"F9 F5 AF 91 EA"_s;
    QTest::newRow("mend: Persian digits") << u"ب ۱۲"_s << u"81 82 20 92"_s;
    QTest::newRow("mend: final yeh with hamza 8E") << u"شیئ"_s << u"8E FE AA"_s;
    // Further characters whose code page 1256 byte reads back as a letter or digit.
    QTest::newRow("Arabic-Indic digits") << u"ب ١٢"_s << u"81 82 20 92"_s;
    QTest::newRow("no-break space") << u"علی\u00A0رضایی"_s << u"FC FE 91 AE A4 20 FC F3 E4"_s;
    // The marks must go before the shapes are chosen. The bytes are those of plain محمد, with the
    // letters joined across the gaps.
    QTest::newRow("invisible marks and vowels dropped") << u"م\u200Eح\u064Eمد"_s << u"A2 F5 9F F5"_s;
    QTest::newRow("en dash") << u"ب\u2013ب"_s << u"92 2D 92"_s;
    QTest::newRow("typographic quotes") << u"\u201Cب\u201D"_s << u"22 93 22"_s;
    QTest::newRow("accented Latin") << u"caf\u00E9"_s << u"63 61 66 65"_s;
    // A character with no near equivalent becomes the Latin question mark, 3F. The Persian one has
    // its own byte, 8C.
    QTest::newRow("euro sign") << u"\u20AC"_s << u"3F"_s;
}

void TstDosPage::wintodos()
{
    QFETCH(QString, text);
    QFETCH(QString, bytes);
    QCOMPARE(hex(TStoM::wintodos(text)), bytes);
}

void TstDosPage::dostowin_data()
{
    QTest::addColumn<QString>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("heh initial") << u"FD A2 FB F5"_s << u"مهدی"_s;
    // FA is read as heh just like FB above, although the writer puts FB in this place.
    QTest::newRow("medial shapes read too") << u"FD A2 FA F5"_s << u"مهدی"_s;
    QTest::newRow("medial ain") << u"FC F3 E3 F5"_s << u"معلی"_s;
    // No 20 stands in the bytes. The space comes from FC, a final yeh, after which the reader
    // starts a new word.
    QTest::newRow("space after a final shape") << u"F4 FB 90 F8 A1 FC F5"_s << u"می خواهم"_s;
    // Turning the line round would leave the brackets facing the wrong way, so each is swapped.
    // The space before the last one follows the final feh, E9.
    QTest::newRow("parentheses swapped") << u"29 E9 F3 90 28"_s << u")الف ("_s;
    QTest::newRow("lam-alef") << u"A7 F2 EE"_s << u"کلاس"_s;
    QTest::newRow("lam-alef alone") << u"F2"_s << u"لا"_s;
    QTest::newRow("digits") << u"81 84 80 83 2F 81 82 2F 83 80"_s << u"1403/12/30"_s;
    QTest::newRow("digits after a letter") << u"81 82 20 92"_s << u"ب 12"_s;
    QTest::newRow("Latin") << u"92 20 61 62"_s << u"ab ب"_s;
    // The bytes are read from the end, so 8A, the comma, comes first and 8C, the question mark,
    // last.
    QTest::newRow("signs of the code page") << u"8C 8B 8A"_s << u"\u060C\u0640\u061F"_s;
    QTest::newRow("only blanks and controls") << u"20 09 00 0D 20"_s << QString();
    QTest::newRow("edges trimmed") << u"20 20 F6 A5 0A"_s << u"زن"_s;
    QTest::newRow("hyphen once") << u"A2 2D F5"_s << u"م-د"_s;
    // A byte that is no letter shape comes through as its code page 1256 character, B0 as the
    // degree sign.
    QTest::newRow("box-drawing byte once") << u"A2 B0 F5"_s << u"م\u00B0د"_s;
    QTest::newRow("NUL dropped") << u"A2 00 F5"_s << u"مد"_s;
    // 8F counts as the end of a part, like a final shape, so a space is put between it and the
    // next alef.
    QTest::newRow("hamza ends a word part") << u"90 8F 90"_s << u"اء ا"_s;
}

void TstDosPage::dostowin()
{
    QFETCH(QString, bytes);
    QFETCH(QString, text);
    QCOMPARE(TStoM::dostowin(fromHex(bytes)), text);
}

void TstDosPage::roundTrip_data()
{
    // expected: what comes back when it differs from the text after the
    // normalisations (the reader puts a space after a final letter shape that
    // has no space after it, as the code page cannot show where a word ends).
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // These must come back unchanged apart from runs of spaces. Their expected text is left empty
    // and roundTrip() fills it in.
    const QStringList same = {
        u"محمدرضا حسین زاده"_s,
        u"فاطمه سادات موسوی"_s,
        u"سید ابوالفضل قلی پور"_s,
        u"عبدالله غفاری"_s,
        u"ژاله ظریف"_s,
        u"ضیاالدین طاهرخانی"_s,
        u"شرکت صنایع چوب گیلان"_s,
        u"صندوق قرض الحسنه"_s,
        u"بندرعباس"_s,
        u"آذربایجان شرقی"_s,
        u"تهران خیابان آزادی پلاک 12 واحد 3"_s,
        u"کرج بلوار جمهوری کوچه 5/2"_s,
        u"شماره 1403/12/30 مورخ 1403/11/29"_s,
        u"تبدیل VGA به EGA"_s,
        u"کد پستی 1234567890"_s,
        u"ساختمان B طبقه 2"_s,
        u"مسئول فنی"_s,
        u"رئیس هیئت مدیره"_s,
        u"مهندسی ICT شرکت"_s,
        u"  علی  رضایی  "_s,
    };
    for (const QString &s : same)
        QTest::newRow(qPrintable(s)) << s << QString();
    QTest::newRow("non-joiner") << u"علی\u200Cاکبر پور\u200Cمحمدی"_s << u"علی اکبر پور محمدی"_s;
    // Hamza, Arabic yeh and kaf, and teh marbuta are folded when writing, so the Persian forms
    // come back and not the letters typed.
    QTest::newRow("Arabic forms") << u"أمير الكبيرة"_s << u"امیر الکبیره"_s;
    QTest::newRow("Persian digits") << u"پلاک ۱۴ طبقه ۳"_s << u"پلاک 14 طبقه 3"_s;
    QTest::newRow("parentheses") << u"شرکت (سهامی خاص)"_s << u"شرکت (سهامی خاص )"_s;
    // The noon of اصفهان has a final shape and gets a space before the comma. The reh of نظر is A4
    // in every position, so the reader sees no word end there.
    QTest::newRow("comma in an address") << u"اصفهان، خیابان نظر، کوچه 7"_s << u"اصفهان ، خیابان نظر، کوچه 7"_s;
    QTest::newRow("slash between words") << u"تهران/کرج"_s << u"تهران /کرج"_s;
    QTest::newRow("question") << u"چرا؟"_s << QString();
}

void TstDosPage::roundTrip()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // An empty expected text means the text itself, so a row cannot ask for an empty result this
    // way.
    if (expected.isEmpty())
        expected = text.simplified();
    // Both sides have their spaces reduced, so this test does not tell whether a doubled space
    // survives the conversion.
    QCOMPARE(TStoM::dostowin(TStoM::wintodos(text)).simplified(), expected);
}

void TstDosPage::myFunc_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::newRow("run between letters") << u"ب 12 ج"_s << u"ب 21 ج"_s;
    // Spaces belong to the run, but those at its edges keep their place. Only "ab c" between them
    // is turned into "c ba".
    QTest::newRow("edge spaces stay") << u"ب  ab c ج"_s << u"ب  c ba ج"_s;
    QTest::newRow("only spaces") << u"ب   ج"_s << u"ب   ج"_s;
    // The slash does not end a run, so the whole date is turned as one piece.
    QTest::newRow("whole text") << u"1403/12/30"_s << u"03/21/3041"_s;
    QTest::newRow("hyphen and colon break runs") << u"12-34:56"_s << u"21-43:65"_s;
    // The NUL ends a run before it is dropped: ab and cd are turned separately into ba and dc.
    // Removing it first would give dcba.
    QTest::newRow("NUL dropped") << u"ab\0cd"_s << u"badc"_s;
}

void TstDosPage::myFunc()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    QCOMPARE(TStoM::MyFunc(text), result);
}

void TstDosPage::isEnglish()
{
    // Covers both ends of each range, 0 to 9, A to Z and a to z. The _s suffix matters, as a plain
    // literal would also feed its closing NUL to the loop.
    for (QChar c : u" *./09AZaz"_s)
        QVERIFY2(TStoM::isEnglish(c), qPrintable(QString(c)));
    // Hyphen and colon are refused here, in line with the runs they break in myFunc(). Persian
    // digits do not count as English either.
    for (QChar c : u"-,:()\u0628\u06F1_"_s)
        QVERIFY2(!TStoM::isEnglish(c), qPrintable(QString(c)));
}

void TstDosPage::emptyText()
{
    QCOMPARE(TStoM::wintodos(QString()), QString());
    QCOMPARE(TStoM::dostowin(QString()), QString());
}

// What may not go into a text of the insurance pair is named by its code;
// what the code pages hold passes.
void TstDosPage::textsThePairCannotHold_data()
{
    // An empty problem means that the text is accepted.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("problem");
    QTest::newRow("Persian, digits, comma") << u"شرکت نمونه ، پلاک ۱۲ - 3/4 ؟"_s << QString();
    // A question mark that was typed passes, although the same sign also replaces characters that
    // cannot be written.
    QTest::newRow("a question mark") << u"?"_s << QString();
    QTest::newRow("tab") << u"الف\tب"_s << u"حرف کنترلي U+0009 (Tab) دارد"_s;
    QTest::newRow("line feed") << u"الف\nب"_s << u"حرف کنترلي U+000A (سطر جديد) دارد"_s;
    QTest::newRow("carriage return") << u"الف\rب"_s << u"حرف کنترلي U+000D (سطر جديد) دارد"_s;
    QTest::newRow("ESC") << u"\x1b[2J"_s << u"حرف کنترلي U+001B (ESC) دارد"_s;
    // A string of one NUL character, which is not the same as an empty string.
    QTest::newRow("NUL") << QString(QChar(0)) << u"حرف کنترلي U+0000 (NUL) دارد"_s;
    // Controls without a familiar name are given by code alone, with no brackets after it.
    QTest::newRow("C1 control") << QString(QChar(0x85)) << u"حرف کنترلي U+0085 دارد"_s;
    QTest::newRow("right-to-left override")
        << u"الف\u202Eب"_s << u"نويسه نامرئي U+202E دارد که در فايل بيمه حرف ديگري خوانده مي شود"_s;
    // Being invisible is not enough to be refused: these marks pass, unlike the override above.
    QTest::newRow("half-space and marks of Persian names")
        << u"مي\u200Cروم \u200Fعلی\u200D"_s << QString();
    // The emoji takes two UTF-16 units, and the message must name the one code point they form.
    QTest::newRow("emoji") << u"علی\U0001F600"_s << u"نويسه U+1F600 دارد که در کد صفحه فايل بيمه نيست"_s;
    // Half a surrogate pair is reported as U+FFFD, the character that QString::fromUtf8 puts in
    // for the bad byte of the next row.
    QTest::newRow("lone surrogate") << QString(QChar(0xD83D)) << u"نويسه U+FFFD دارد (متن UTF-8 نامعتبر)"_s;
    QTest::newRow("invalid UTF-8") << QString::fromUtf8("a\xff") << u"نويسه U+FFFD دارد (متن UTF-8 نامعتبر)"_s;
    QTest::newRow("Chinese") << u"中"_s << u"نويسه U+4E2D دارد که در کد صفحه فايل بيمه نيست"_s;
}

void TstDosPage::textsThePairCannotHold()
{
    QFETCH(QString, text);
    QFETCH(QString, problem);
    // The opening words of the expected message also decide the second check, so a change to that
    // wording must be made in the rows and in the comparison below.
    QCOMPARE(dos_text_problem(text), problem);
    // Texts that never reach the pair are held to their control characters only.
    QCOMPARE(control_character_problem(text).isEmpty(), !problem.startsWith(u"حرف کنترلي"_s));
}

// No application object is created; these tests only call functions on text.
QTEST_APPLESS_MAIN(TstDosPage)
#include "tst_dospage.moc"
