/*
 * Checks DbfTable against the two list templates, first their layout and then tables written from
 * copies of them. The writing tests copy a template into a Scratch folder, open it, go through
 * append, setField or setNumber and post, and end with close or finish. What was written is then
 * read as raw bytes, through a second open or by another reader, so a mistake shared by writer and
 * reader can still show. Refusals are split between DbfFieldError, for a value the field cannot
 * hold, and AppError, for bad files and unknown names.
 */
#include "dbase/dbftable.h"
#include "filesizelimit.h"
#include "persian/codepage1256.h"
#include "testfolder.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
QString templatePath(const QString &name)
{
    return TestFolder::builtProgramFolder() + u"/bime/"_s + name;
}

// A folder with a Persian name: shapelib must reach it on every platform.
struct Scratch {
    // The folder goes when the Scratch is destroyed. The tests declare the DbfTable after it, so
    // the table is destroyed first, while its folder is still there.
    QTemporaryDir dir;
    QString folder() const { return dir.path() + u"/پوشه بيمه"_s; }
    Scratch() { QDir().mkpath(folder()); }
    // A fresh copy of the employee template, opened for writing.
    void openCopy(DbfTable &t, const QString &name = u"dskwor00.dbf"_s) const
    {
        // The source is dskwor00.dbf whatever name is asked for; name decides what the copy is
        // called, which lets a test give the employee table another extension.
        DbfTable::copyTemplate(templatePath(u"dskwor00.dbf"_s), folder() + u'/' + name);
        t.open(folder(), name);
    }
};

// DOS text: each character is the code page 1256 image of an Iran System byte.
const QByteArray dosBytes("\xa4\xf3\xe3\x20\x91\xfe\x80\x9f", 8);
} // namespace

// A slot ending in _data fills the rows for the slot of the same name, which then runs once per
// row. The tests share no table or folder, so each can be run alone.
class TestDbfTable : public QObject {
    Q_OBJECT

private slots:
    void templatesHaveTheListLayout_data()
    {
        // recordLength is the sum of the widths plus one byte for the deletion flag: 468 + 1 = 469
        // for the employees and 310 + 1 = 311 for the header.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("recordLength");
        // The Social Security Organization's published list-diskette layout.
        QTest::newRow("employees")
            << u"dskwor00.dbf"_s
            << u"DSW_ID C10,DSW_YY N2,DSW_MM N2,DSW_LISTNO C12,DSW_ID1 C8,DSW_FNAME C60,"
               u"DSW_LNAME C60,DSW_DNAME C60,DSW_IDNO C15,DSW_IDPLC C30,DSW_IDATE C8,"
               u"DSW_BDATE C8,DSW_SEX C3,DSW_NAT C10,DSW_OCP C50,DSW_SDATE C8,DSW_EDATE C8,"
               u"DSW_DD N2,DSW_ROOZ N12,DSW_MAH N12,DSW_MAZ N12,DSW_MASH N12,DSW_TOTL N12,"
               u"DSW_BIME N12,DSW_PRATE N2,DSW_JOB C6,PER_NATCOD C10,DSW_INC N12,DSW_SPOUSE C10"_s
            << 469;
        QTest::newRow("header") << u"dskkar00.dbf"_s
                                << u"DSK_ID C10,DSK_NAME C30,DSK_FARM C30,DSK_ADRS C40,DSK_KIND N1,DSK_YY N2,DSK_MM N2,"
                                   u"DSK_LISTNO C12,DSK_DISC C30,DSK_NUM N5,DSK_TDD N6,DSK_TROOZ N12,DSK_TMAH N12,"
                                   u"DSK_TMAZ N12,DSK_TMASH N12,DSK_TTOTL N12,DSK_TBIME N12,DSK_TKOSO N12,DSK_BIC N12,"
                                   u"DSK_RATE N5,DSK_PRATE N2,DSK_BIMH N12,MON_PYM C3,DSK_INC N12,DSK_SPOUSE N12"_s
                                << 311;
    }
    void templatesHaveTheListLayout()
    {
        QFETCH(QString, name);
        QFETCH(QString, layout);
        QFETCH(int, recordLength);
        DbfTable t;
        t.open(TestFolder::builtProgramFolder() + u"/bime"_s, name, true);
        QStringList got;
        for (const DbfTable::Field &f : t.fields()) {
            QCOMPARE(f.decimals, 0);
            got << u"%1 %2%3"_s.arg(f.name, QChar::fromLatin1(f.type)).arg(f.width);
        }
        QCOMPARE(got.join(u','), layout);
        QCOMPARE(t.recordCount(), 0);

        const QByteArray bytes = bytesOf(templatePath(name));
        // Byte 0 is the version and byte 29 the language driver; dbfreadReadsWhatWeWrite expects
        // the same two values from the other reader.
        QCOMPARE(quint8(bytes.at(0)), quint8(0x03));
        QCOMPARE(quint8(bytes.at(29)), quint8(0x7E));
        // The record length stands low byte first: 469 is 0x01D5, so 0xD5 then 0x01. Without
        // quint8 a signed char would widen 0xD5 to a negative number.
        QCOMPARE(quint8(bytes.at(10)) | quint8(bytes.at(11)) << 8, recordLength);
        // 32 bytes of header, 32 for each field, then the 0x0D that closes the field list and the
        // 0x1A end mark: 29 employee fields give 32 + 928 + 2 = 962, 25 header fields give 834.
        QCOMPARE(bytes.size(), 32 + 32 * got.size() + 2);
        QVERIFY(bytes.endsWith("\x0d\x1a"));
    }

    // Records go to the file with post; the header keeps the template's bytes
    // apart from the date of the change and the record count; numbers stand
    // right-aligned; DOS text keeps its bytes.
    void appendPostAndReadBack()
    {
        Scratch s;
        DbfTable t;
        s.openCopy(t);
        QVERIFY(t.hasField(u"dsw_fname"_s));
        t.append();
        t.setField(u"DSW_ID1"_s, u"21004587"_s);
        t.setField(u"DSW_FNAME"_s, cp1256::decode(dosBytes));
        t.setField(u"DSW_DD"_s, u"31"_s);
        t.setField(u"DSW_ROOZ"_s, u"2388728"_s);
        t.setNumber(u"DSW_MAH"_s, 74050568);
        t.setNumber(u"DSW_SPOUSE"_s, 5000000); // a character field holding an amount
        t.post();
        t.append();
        t.setField(u"DSW_DD"_s, u"7"_s);
        t.post();
        t.append(); // never posted: not stored
        t.setField(u"DSW_DD"_s, u"9"_s);
        t.close();

        const QByteArray tmpl = bytesOf(templatePath(u"dskwor00.dbf"_s));
        const QByteArray bytes = bytesOf(s.folder() + u"/dskwor00.dbf"_s);
        // The first record takes the place of the template's end mark, so the header proper is 962
        // - 1 = 961 bytes and the file below 961 + 2 * 469 + 1 = 1900.
        const int headerLength = tmpl.size() - 1;
        const int recordLength = quint8(tmpl.at(10)) | quint8(tmpl.at(11)) << 8;
        QCOMPARE(bytes.size(), headerLength + 2 * recordLength + 1);
        QCOMPARE(bytes.left(1), tmpl.left(1));
        QCOMPARE(bytes.mid(8, headerLength - 8), tmpl.mid(8, headerLength - 8)); // lengths, language driver, fields
        const QDate today = QDate::currentDate();
        // The year is one byte counted from 1900, so 2025 is 125; the count takes four bytes, low
        // byte first. QByteArray is given the length 7 because those zero bytes would end a plain
        // C string.
        const char stamp[] = {char(today.year() - 1900), char(today.month()), char(today.day()), 2, 0, 0, 0};
        QCOMPARE(bytes.mid(1, 7), QByteArray(stamp, 7)); // date of the change, two records
        QCOMPARE(bytes.at(bytes.size() - 1), '\x1a');
        const QByteArray first = bytes.mid(headerLength, recordLength);
        QVERIFY(first.startsWith(' '));
        // DSW_ID1 fills its 8 bytes and DSW_FNAME follows directly: 8 DOS bytes and 52 blanks make
        // its width of 60.
        QVERIFY(first.contains("21004587" + dosBytes + QByteArray(52, ' ')));
        // DSW_DD, DSW_ROOZ and DSW_MAH lie side by side, 2, 12 and 12 wide, so 7 digits stand
        // behind 5 blanks and 8 digits behind 4.
        QVERIFY(first.contains("31     2388728    74050568"));

        t.open(s.folder(), u"DSKWOR00.DBF"_s, true); // found regardless of case
        QCOMPARE(t.recordCount(), 2);
        t.go(0);
        QVERIFY(!t.isDeleted());
        QCOMPARE(t.fieldText(u"DSW_FNAME"_s), cp1256::decode(dosBytes));
        QCOMPARE(t.fieldText(u"DSW_ROOZ"_s), u"2388728"_s);
        QCOMPARE(t.fieldNumber(u"DSW_MAH"_s), 74050568.0);
        QCOMPARE(t.fieldNumber(u"DSW_SPOUSE"_s), 5000000.0);
        t.go(1);
        // A blank number reads as 0 as well, so fieldIsBlank is what tells it from a stored zero.
        QVERIFY(t.fieldIsBlank(u"DSW_ROOZ"_s));
        QCOMPARE(t.fieldNumber(u"DSW_ROOZ"_s), 0.0);
        QCOMPARE(t.fieldNumber(u"DSW_DD"_s), 7.0);
        QVERIFY_THROWS_EXCEPTION(AppError, t.append()); // read-only
    }

    // Records go out in blocks: a list of many blocks, with a read in the
    // middle of the writing, reads back record for record, with one end mark
    // after the last record and the count in the header.
    void manyRecordsInBlocks()
    {
        Scratch s;
        DbfTable t;
        s.openCopy(t);
        const int count = 1000;
        for (int i = 0; i < count; ++i) {
            if (i == 500) {
                // With 500 records posted, record 123 must be found wherever it lies by now, and
                // the append that follows must still land after record 499, not after 123.
                t.go(123);
                QCOMPARE(t.fieldText(u"DSW_ID1"_s), u"123"_s);
            }
            t.append();
            t.setField(u"DSW_ID1"_s, QString::number(i));
            t.post();
        }
        // Brings out the records still waiting and the end mark, which have to be in the file
        // before bytesOf reads it from outside.
        t.finish();
        const QByteArray tmpl = bytesOf(templatePath(u"dskwor00.dbf"_s));
        const QByteArray bytes = bytesOf(s.folder() + u"/dskwor00.dbf"_s);
        const int recordLength = quint8(tmpl.at(10)) | quint8(tmpl.at(11)) << 8;
        QCOMPARE(bytes.size(), tmpl.size() - 1 + count * recordLength + 1);
        QCOMPARE(bytes.count('\x1a'), 1);
        QCOMPARE(bytes.back(), '\x1a');
        t.open(s.folder(), u"dskwor00.dbf"_s, true);
        QCOMPARE(t.recordCount(), count);
        // Steps of 37 end exactly on the last record, 27 * 37 = 999, so both ends of the table are
        // read.
        for (int i = 0; i < count; i += 37) {
            t.go(i);
            QCOMPARE(t.fieldText(u"DSW_ID1"_s), QString::number(i));
        }
    }

    // A disk that fills up while the records go out in blocks: the failure
    // shows at the block that does not fit, or at close when only the last
    // records or the end mark do not; never is the table reported written.
    void writeFailures_data()
    {
        // The rows depend on the writer's block size: 400 records must send out a block that
        // reaches past record 100, while 250 records must send out none past record 200 before
        // finish. Another block size may call for other counts here.
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("fitting"); // whole records the disk takes, then the end mark if 0.5 more fit
        QTest::addColumn<bool>("atClose");
        QTest::newRow("a block past the limit") << 400 << 100 << false;
        QTest::newRow("the last records") << 250 << 200 << true;
        QTest::newRow("only the end mark") << 250 << 250 << true;
    }
    void writeFailures()
    {
        QFETCH(int, records);
        QFETCH(int, fitting);
        QFETCH(bool, atClose);
        Scratch s;
        DbfTable t;
        s.openCopy(t);
        const QByteArray tmpl = bytesOf(templatePath(u"dskwor00.dbf"_s));
        const int recordLength = quint8(tmpl.at(10)) | quint8(tmpl.at(11)) << 8;
        QString failure;
        bool failedAtClose = false;
        {
            // The limit is the header without its end mark plus the fitting records. With 250 of
            // them it is 961 + 117250 = 118211 bytes, and the end mark would be byte 118212.
            const FileSizeLimit limit(rlim_t(tmpl.size() - 1 + fitting * recordLength));
            QVERIFY(limit.isSet());
            try {
                for (int i = 0; i < records; ++i) {
                    t.append();
                    t.setField(u"DSW_ID1"_s, QString::number(i));
                    t.post();
                }
                // Set between the last post and finish, so it is true just when the loop came
                // through without an exception.
                failedAtClose = true;
                t.finish();
            } catch (const AppError &e) {
                failure = e.message();
            }
            // Stands outside the try and inside the limit's scope: closing after a failed write
            // must not throw again.
            t.close();
        }
        // Without an exception failure stays empty and the test fails here.
        QVERIFY2(failure.contains(u"ممکن نشد"_s), qPrintable(failure));
        QVERIFY(!failure.contains(u"Unknown error"_s));
        QCOMPARE(failedAtClose, atClose);
    }

    void numbers_data()
    {
        // DSW_DD is 2 wide and DSW_ROOZ 12, and a minus sign counts towards the width: -3 fits
        // DSW_DD, -10 does not. The width is judged after rounding, so 9.5 becomes 10 and fits
        // while 99.5 becomes 100 and is refused. The blank field is stored as two blanks, which
        // isEmpty does not mistake for a refusal.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored"); // empty: refused
        QTest::newRow("whole") << u"DSW_DD"_s << u"30"_s << u"30"_s;
        QTest::newRow("blanks around") << u"DSW_DD"_s << u" 7 "_s << u" 7"_s;
        QTest::newRow("empty is blank") << u"DSW_DD"_s << u""_s << u"  "_s;
        QTest::newRow("negative") << u"DSW_DD"_s << u"-3"_s << u"-3"_s;
        QTest::newRow("fraction rounds half up") << u"DSW_ROOZ"_s << u"1250000.5"_s << u"     1250001"_s;
        QTest::newRow("fraction rounds down") << u"DSW_ROOZ"_s << u"1250000.49"_s << u"     1250000"_s;
        QTest::newRow("carry") << u"DSW_DD"_s << u"9.5"_s << u"10"_s;
        QTest::newRow("negative half away from zero") << u"DSW_DD"_s << u"-2.5"_s << u"-3"_s;
        QTest::newRow("minus zero") << u"DSW_DD"_s << u"-0.4"_s << u" 0"_s;
        QTest::newRow("leading zeros") << u"DSW_ROOZ"_s << u"000123"_s << u"         123"_s;
        QTest::newRow("bare fraction") << u"DSW_DD"_s << u".6"_s << u" 1"_s;
        QTest::newRow("twelve digits") << u"DSW_ROOZ"_s << u"999999999999"_s << u"999999999999"_s;
        QTest::newRow("too wide") << u"DSW_DD"_s << u"100"_s << QString();
        QTest::newRow("too wide after rounding") << u"DSW_DD"_s << u"99.5"_s << QString();
        QTest::newRow("minus makes it too wide") << u"DSW_DD"_s << u"-10"_s << QString();
        QTest::newRow("thousands separators") << u"DSW_ROOZ"_s << u"1,500,000"_s << QString();
        QTest::newRow("letters") << u"DSW_DD"_s << u"12a"_s << QString();
        QTest::newRow("two points") << u"DSW_ROOZ"_s << u"1.2.3"_s << QString();
        QTest::newRow("point alone") << u"DSW_DD"_s << u"."_s << QString();
        QTest::newRow("plus sign") << u"DSW_DD"_s << u"+1"_s << QString();
        QTest::newRow("inner blank") << u"DSW_ROOZ"_s << u"12 000"_s << QString();
        QTest::newRow("Persian digits") << u"DSW_DD"_s << u"۳۱"_s << QString();
    }
    void numbers()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, stored);
        Scratch s;
        DbfTable t;
        s.openCopy(t);
        t.append();
        if (stored.isEmpty()) {
            const int width = field == u"DSW_DD"_s ? 2 : 12;
            try {
                t.setField(field, text);
                QFAIL("accepted");
            } catch (const DbfFieldError &e) {
                QCOMPARE(e.field(), field);
                QCOMPARE(e.width(), width);
                QVERIFY(e.message().contains(field));
                QVERIFY(e.message().contains(QString::number(width)));
            }
            return;
        }
        t.setField(field, text);
        t.post();
        int offset = 1; // after the deletion flag
        // Fields follow one another without gaps, so the widths before a field give its place:
        // DSW_DD comes at 1 + 354 = 355, which is byte 961 + 355 = 1316 of the file.
        for (const DbfTable::Field &f : t.fields()) {
            if (f.name == field)
                break;
            offset += f.width;
        }
        t.close();
        const QByteArray bytes = bytesOf(s.folder() + u"/dskwor00.dbf"_s);
        const QByteArray tmpl = bytesOf(templatePath(u"dskwor00.dbf"_s));
        QCOMPARE(QString::fromLatin1(bytes.mid(tmpl.size() - 1 + offset, stored.size())), stored);
    }

    // The writer's short way for whole amounts stores what setField stores
    // for their digits, and leaves a number too wide for the field untouched.
    void wholeNumbers_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<qulonglong>("value");
        QTest::addColumn<bool>("fits");
        QTest::newRow("days") << u"DSW_DD"_s << qulonglong(30) << true;
        QTest::newRow("zero") << u"DSW_DD"_s << qulonglong(0) << true;
        QTest::newRow("too wide") << u"DSW_DD"_s << qulonglong(100) << false;
        QTest::newRow("twelve digits") << u"DSW_ROOZ"_s << qulonglong(999999999999) << true;
        QTest::newRow("thirteen digits") << u"DSW_ROOZ"_s << qulonglong(1000000000000) << false;
    }
    void wholeNumbers()
    {
        QFETCH(QString, field);
        QFETCH(qulonglong, value);
        QFETCH(bool, fits);
        Scratch s;
        DbfTable t;
        s.openCopy(t);
        t.append();
        const int i = t.fieldIndex(field);
        // toByteArray takes a copy, since the record itself changes as soon as a number is set.
        const QByteArray blank = t.recordBytes().toByteArray();
        QCOMPARE(t.setWholeNumber(i, value), fits);
        const QByteArray whole = t.recordBytes().toByteArray();
        if (!fits) {
            QCOMPARE(whole, blank);
            return;
        }
        // Writes the same field again the long way; unchanged bytes show that both ways store the
        // same text. The check after it makes sure that zero is stored as a digit and not left
        // blank.
        t.setField(i, QString::number(value));
        QCOMPARE(whole, t.recordBytes().toByteArray());
        QVERIFY(whole != blank);
    }

    void textAndNameErrors()
    {
        Scratch s;
        DbfTable t;
        s.openCopy(t);
        t.append();
        t.setField(u"DSW_ID1"_s, u"12345678"_s);
        try {
            t.setField(u"DSW_ID1"_s, u"123456789"_s); // never cut: a cut number is another person
            QFAIL("accepted");
        } catch (const DbfFieldError &e) {
            QCOMPARE(e.field(), u"DSW_ID1"_s);
            QCOMPARE(e.width(), 8);
            QVERIFY(e.message().contains(u"DSW_ID1"_s) && e.message().contains(u"8"_s));
        }
        // Four code page characters are four bytes, one more than DSW_SEX holds; NaN has no digits
        // to store.
        QVERIFY_THROWS_EXCEPTION(DbfFieldError, t.setField(u"DSW_SEX"_s, cp1256::decode("\x80\x81\x82\x83")));
        QVERIFY_THROWS_EXCEPTION(DbfFieldError, t.setNumber(u"DSW_MAH"_s, qQNaN()));
        try {
            t.setField(u"DSW_BIME20"_s, u"1"_s);
            QFAIL("accepted");
        } catch (const DbfFieldError &) {
            QFAIL("an unknown field is no field error");
        } catch (const AppError &e) {
            QVERIFY(e.message().contains(u"DSW_BIME20"_s));
        }
        t.post();
        t.close();
        t.open(s.folder(), u"dskwor00.dbf"_s, true);
        t.go(0);
        QCOMPARE(t.fieldText(u"DSW_ID1"_s), u"12345678"_s); // the refused values left it alone

        try {
            t.open(s.folder(), u"none.dbf"_s);
            QFAIL("opened");
        } catch (const AppError &e) {
            // The path reads left to right inside the Persian message, whatever folders it passes.
            const QString path = QDir::toNativeSeparators(s.folder() + u"/none.dbf"_s);
            // U+2066 and U+2069 are Unicode's left-to-right isolate and the mark that closes it.
            QVERIFY2(e.message().contains(QChar(0x2066) + path + QChar(0x2069)), qPrintable(e.message()));
        }
        QFile junk(s.folder() + u"/junk.dbf"_s);
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a table");
        junk.close();
        QVERIFY_THROWS_EXCEPTION(AppError, t.open(s.folder(), u"junk.dbf"_s));
        // t had a real table open before these failures and must not be left holding it.
        QVERIFY(!t.isOpen());
        QVERIFY_THROWS_EXCEPTION(AppError,
                                 DbfTable::copyTemplate(s.folder() + u"/none.dbf"_s, s.folder() + u"/x.dbf"_s));
    }

    // A table is opened by exactly the name given, whatever its extension: a
    // neighbouring ".dbf" of the same stem is never read in its place.
    void opensExactlyThePathNamed()
    {
        Scratch s;
        DbfTable t;
        s.openCopy(t, u"a.dbf"_s);
        t.close();
        // a.dbf lies in the folder, so these two names, one with another extension and one with
        // none, must fail although a table of that stem is at hand.
        QVERIFY_THROWS_EXCEPTION(AppError, t.open(s.folder(), u"a.txt"_s));
        QVERIFY_THROWS_EXCEPTION(AppError, t.open(s.folder(), u"a"_s));
        s.openCopy(t, u"list.1403"_s);
        t.append();
        t.setField(u"DSW_ID1"_s, u"42"_s);
        t.post();
        t.finish();
        QVERIFY(!QFile::exists(s.folder() + u"/list.dbf"_s));
        t.open(s.folder(), u"list.1403"_s, true);
        QCOMPARE(t.recordCount(), 1);
        t.close();
    }

    // An independent reader sees what we wrote: header, fields, DOS bytes, numbers.
    void dbfreadReadsWhatWeWrite()
    {
        Scratch s;
        DbfTable t;
        DbfTable::copyTemplate(templatePath(u"dskkar00.dbf"_s), s.folder() + u"/dskkar00.dbf"_s);
        t.open(s.folder(), u"dskkar00.dbf"_s);
        t.append();
        t.setField(u"DSK_ID"_s, u"1001234567"_s);
        t.setField(u"DSK_NAME"_s, cp1256::decode(dosBytes));
        t.setField(u"DSK_KIND"_s, u"1"_s);
        t.setField(u"DSK_YY"_s, u"03"_s);
        t.setNumber(u"DSK_TMASH"_s, 2868326586);
        t.setNumber(u"DSK_INC"_s, -67200);
        t.post();
        t.close();

        QProcess py;
        // The script takes the table's path and prints JSON. Without an interpreter at this path
        // waitForFinished gives false; an exit code other than 0 shows the script's own error
        // text.
        py.start(u"/usr/bin/python3"_s,
                 {TestFolder::testData(u"dbase/readback.py"_s), s.folder() + u"/dskkar00.dbf"_s});
        QVERIFY(py.waitForFinished(60000));
        QVERIFY2(py.exitCode() == 0, py.readAllStandardError().constData());
        const QJsonObject got = QJsonDocument::fromJson(py.readAllStandardOutput()).object();
        QCOMPARE(got[u"version"_s].toInt(), 3);
        QCOMPARE(got[u"language_driver"_s].toInt(), 0x7E);
        QCOMPARE(got[u"numrecords"_s].toInt(), 1);
        QCOMPARE(got[u"fields"_s].toArray().size(), 25);
        const QJsonObject rec = got[u"records"_s].toArray().at(0).toObject();
        // The script gives text as hex, which carries DOS bytes through JSON unchanged: 1001234567
        // comes as 31303031323334353637.
        QCOMPARE(rec[u"DSK_ID"_s].toString(), QString::fromLatin1(QByteArray("1001234567").toHex()));
        // DSK_NAME is 30 wide, yet the hex holds just the 8 bytes set: the padding at the end is
        // dropped, the 0x20 inside the name is not.
        QCOMPARE(rec[u"DSK_NAME"_s].toString(), QString::fromLatin1(dosBytes.toHex()));
        QCOMPARE(rec[u"DSK_KIND"_s].toInt(), 1);
        QCOMPARE(rec[u"DSK_YY"_s].toInt(), 3);
        QCOMPARE(rec[u"DSK_TMASH"_s].toDouble(), 2868326586.0);
        QCOMPARE(rec[u"DSK_INC"_s].toInt(), -67200);
        QVERIFY(rec[u"DSK_NUM"_s].isNull()); // never written: blank
    }
};

QTEST_GUILESS_MAIN(TestDbfTable)
#include "tst_dbftable.moc"
