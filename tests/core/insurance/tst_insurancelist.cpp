/*
 * Runs the insurance list generator against a test workbook and workshop, then reads back the pair
 * of DBF files it writes: one record per employee in dskwor00.dbf and the totals in dskkar00.dbf.
 * A test fills an InsuranceSettings, calls generate(), and judges the run by its return value, the
 * recorded dialog texts, the files in the destination folder and list.lastResult. Failing runs are
 * held to a stricter rule: a new destination stays empty and an earlier pair keeps its bytes. The
 * last tests repeat the work with the shipped sample workshop and through the payroll-cli program.
 */
#include "data/messages.h"
#include "dbase/dbftable.h"
#include "insurance/insurancechecks.h"
#include "insurancefixture.h"
#include "persian/codepage1256.h"
#include "scripteddialogs.h"
#include "workbook/dskdate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Shown as the last dialog of a run that wrote its pair. previousPairSurvives() also relies on
// this text being absent after a run that was stopped.
const QString kSuccess = u"با موفقيت انجام شد"_s;

// Encodes the field's text back to code page 1256 and shows the bytes as capital hex with blanks
// between, so a stored name is checked byte for byte. The name محمد is expected as A2 F5 9F F5,
// which is not how code page 1256 itself spells it (E3 CD E3 CF).
QString bytesHex(const QString &dosText)
{
    return QString::fromLatin1(cp1256::encode(dosText).toHex(' ').toUpper());
}

// First line of the message that lists refused cells. everyProblemNamed() expects it as a line of
// its own, previousPairSurvives() only as the start of the last dialog.
const QString kProblems =
    u"فايل هاي بيمه تهيه نشد ، اين مقادير فايل اکسل قابل ثبت نيست ، رديف ها را در فايل اکسل چک کنيد :"_s;

// Puts a left-to-right isolate (U+2066) before the text and its end mark (U+2069) after it, so a
// field name or path keeps its order inside a right-to-left sentence. The marks are invisible but
// count in a comparison: an expected message without them does not match.
QString isolated(const QString &s)
{
    return QChar(0x2066) + s + QChar(0x2069);
}
// Same end mark as isolated(), but opened by U+2068, which takes the direction from the first
// strong letter of the text. That suits cell contents, which may be Persian or Latin.
QString quoted(const QString &s)
{
    return QChar(0x2068) + s + QChar(0x2069);
}

// One line of the problem list: the row, the field, the text found and why.
QString problemLine(int row, const QString &field, const QString &descr, const QString &text, const QString &reason)
{
    // The field name is always Latin and so is isolated; the cell's text can be either script and
    // so is quoted. Row 20 gives the row, DSW_ROOZ, its Persian description in brackets, then the
    // found text 12a and the reason.
    return u"رديف "_s + QString::number(row) + u" ، "_s + isolated(field) + u" ("_s + descr + u") : "_s + quoted(text) +
           u' ' + reason;
}

// Every entry of a folder, hidden ones included: what a run left behind.
QStringList entries(const QString &folder)
{
    // Sorting by name makes the result comparable with a fixed list. The sort minds case, so names
    // in capitals come before the same names in small letters, as replaceQuestion() expects.
    // Without the dot entries an untouched folder gives an empty list.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Every record of a table as python3-dbfread reads it: field -> hex of the bytes.
QJsonObject dbfread(const QString &path)
{
    // Runs the Python reader in a process of its own, so the bytes are judged by code that shares
    // nothing with DbfTable. A failure or a timeout of 60 seconds only prints a warning here;
    // output that is not JSON becomes an empty object, and the caller's count of records then
    // fails, 0 against 4.
    QProcess p;
    p.start(u"/usr/bin/python3"_s, {TestFolder::testData(u"insurance/dump_dbf.py"_s), path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        qWarning() << p.readAllStandardError();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// Turns the reader's hex back into text and drops the blanks that pad a DBF field. It takes each
// byte as one Latin-1 character, so it fits digits; encoded names are compared as hex instead.
QString hexText(const QString &hex)
{
    return QString::fromLatin1(QByteArray::fromHex(hex.toLatin1())).trimmed();
}

// Opens the table anew on each call, so the count is that of the file as it stands after the
// latest run.
int records(const QString &folder, const QString &name)
{
    DbfTable t;
    t.open(folder, name, true);
    return t.recordCount();
}

// What a test needs for one run: a program folder with its database, an empty destination and the
// recorded dialogs. Each test, and each data row, builds its own, so altered workshops, saved
// boxes and removed templates do not reach the next one. With no scripted answers the questions
// are answered so that the run goes on.
struct Fixture {
    TestFolder folder;
    QTemporaryDir dest;
    ScriptedDialogs dialogs;
    Fixture()
    {
        // The order matters: the workshop is added through the data module, which has to be
        // connected first. The tests address this workshop as site_code 2.
        folder.connect();
        addTestWorkshop(folder.dm());
    }
    // Ends in a slash, so a file name can be appended directly. The result is also the exact path
    // the program's messages are expected to show.
    QString out() const { return dest.path() + u'/'; }
};

} // namespace

// Qt Test calls each private slot as a test; a slot whose name ends in _data only fills the table
// of rows for its namesake, which then runs once per row. No state is kept in the class.
class TestInsuranceList : public QObject {
    Q_OBJECT

private slots:
    // The full successful run. Workbook rows 4 to 7 become records 0 to 3, so record n comes from
    // row n + 4; the warnings checked at the end name the workbook rows, not the records.
    void writesThePair()
    {
        Fixture f;
        InsuranceList list(f.folder.dm());
        // If the run fails, the dialogs it showed are joined into one line for the test log, since
        // the reason is in them and not in the returned bool.
        QVERIFY2(list.generate(testSettings(f.dest.path())),
                 qPrintable(f.dialogs.texts().join(u" | "_s).replace(u"\r\n"_s, u" / "_s)));
        QCOMPARE(f.dialogs.texts().last(), kSuccess);
        QCOMPARE(f.dialogs.shown.size(), 2); // the sheet name question, then success
        QCOMPARE(list.male_num, 1);          // "آقا" counts for neither
        QCOMPARE(list.female_num, 2);        // " زن " with blanks counts

        DbfTable w;
        w.open(f.out(), u"dskwor00.dbf"_s, true);
        QCOMPARE(w.recordCount(), 4);
        w.go(0);
        QCOMPARE(w.fieldText(u"DSW_ID"_s), u"9876543210"_s);
        QCOMPARE(w.fieldNumber(u"DSW_YY"_s), 3.0); // "03" in a numeric field of width 2
        QCOMPARE(w.fieldNumber(u"DSW_MM"_s), 9.0);
        QCOMPARE(w.fieldText(u"DSW_LISTNO"_s), u"01"_s);
        QCOMPARE(w.fieldText(u"DSW_ID1"_s), u"12345678"_s);
        QCOMPARE(bytesHex(w.fieldText(u"DSW_FNAME"_s)), u"A2 F5 9F F5"_s); // محمد
        QCOMPARE(bytesHex(w.fieldText(u"DSW_DNAME"_s)), u"FC F3 E4"_s);    // علی
        QCOMPARE(w.fieldText(u"DSW_IDATE"_s), u"13900115"_s);
        QCOMPARE(w.fieldText(u"DSW_BDATE"_s), u"13650509"_s); // 65/05/09 is a birth date of the 1300s
        QCOMPARE(w.fieldText(u"DSW_EDATE"_s), QString());
        // Leading zeros must survive, so the code is compared as text. This code has a wrong check
        // digit, yet it is written as found and only brings a warning, shown below for row 4.
        QCOMPARE(w.fieldText(u"PER_NATCOD"_s), u"0012345678"_s);
        QCOMPARE(w.fieldNumber(u"DSW_ROOZ"_s), 1000000.0);
        w.go(1);
        QCOMPARE(w.fieldText(u"DSW_BDATE"_s), u"13690101"_s); // a real date cell, 1990-03-21
        QCOMPARE(w.fieldText(u"DSW_IDATE"_s), u"14020509"_s);
        // The one record here expected with an end date; in record 0 the same field must read as
        // empty.
        w.go(2);
        QCOMPARE(w.fieldText(u"DSW_BDATE"_s), u"14020509"_s);
        QCOMPARE(w.fieldText(u"DSW_EDATE"_s), u"14030920"_s);
        w.go(3);
        QCOMPARE(w.fieldText(u"DSW_IDATE"_s), u"13950101"_s);
        w.close();

        DbfTable h;
        h.open(f.out(), u"dskkar00.dbf"_s, true);
        QCOMPARE(h.recordCount(), 1);
        h.go(0);
        // Totals over the four records. The figures depend on each other: 126,500,000 monthly
        // wages plus 8,000,000 benefits make the 134,500,000 of DSK_TMASH, and DSK_TBIME,
        // 9,415,000, is 7% of that. A changed workbook cell therefore usually moves several of
        // these lines.
        const QList<std::pair<QString, double>> totals = {
            {u"DSK_NUM"_s, 4},
            {u"DSK_TDD"_s, 112},
            {u"DSK_TROOZ"_s, 4500000},
            {u"DSK_TMAH"_s, 126500000},
            {u"DSK_TMAZ"_s, 8000000},
            {u"DSK_TMASH"_s, 134500000},
            {u"DSK_TTOTL"_s, 142000000},
            {u"DSK_TBIME"_s, 9415000},
            {u"DSK_TKOSO"_s, 13100000},
            {u"DSK_BIC"_s, 2640000},
            {u"DSK_RATE"_s, 30},
            {u"DSK_INC"_s, 67000},
            {u"DSK_SPOUSE"_s, 750000},
            {u"DSK_KIND"_s, 1},
            {u"DSK_YY"_s, 3},
            {u"DSK_MM"_s, 9},
        };
        // Compared with == and not QCOMPARE, which allows doubles a small relative difference.
        // Whole amounts of this size are exact in a double, so one rial of error fails. The
        // message names the field, because a failure inside the loop would not show which one it
        // was.
        for (const auto &[field, value] : totals)
            QVERIFY2(h.fieldNumber(field) == value, qPrintable(field + u" = "_s + h.fieldText(field)));
        QCOMPARE(h.fieldText(u"DSK_ID"_s), u"9876543210"_s);
        QCOMPARE(h.fieldText(u"DSK_LISTNO"_s), u"01"_s);
        QCOMPARE(h.fieldText(u"DSK_DISC"_s), QString());
        // Must be blank in the file, which is not the same as holding a 0.
        QVERIFY(h.fieldIsBlank(u"DSK_PRATE"_s));

        // An independent reader sees the same bytes.
        const QJsonObject wor = dbfread(f.out() + u"dskwor00.dbf"_s);
        const QJsonArray recs = wor[u"records"_s].toArray();
        QCOMPARE(recs.size(), 4);
        QCOMPARE(hexText(recs[0].toObject()[u"DSW_ID1"_s].toString()), u"12345678"_s);
        // Eight hex digits are the first four bytes, the letters of the name; what follows them in
        // the field is not compared. They are the bytes A2 F5 9F F5 already seen through DbfTable,
        // here in small letters.
        QCOMPARE(recs[0].toObject()[u"DSW_FNAME"_s].toString().left(8), u"a2f59ff5"_s);
        const QJsonObject kar = dbfread(f.out() + u"dskkar00.dbf"_s);
        QCOMPARE(hexText(kar[u"records"_s].toArray()[0].toObject()[u"DSK_TMASH"_s].toString()), u"134500000"_s);
        // The pair and nothing else: no staging folder, no lock.
        QCOMPARE(entries(f.dest.path()), (QStringList{u"dskkar00.dbf"_s, u"dskwor00.dbf"_s}));

        // The result, and what the office should look at without being refused.
        const InsuranceResult &r = list.lastResult;
        // lastResult holds the figures of the latest generate(). They must agree with the header
        // file: insurable with DSK_TMASH, employerShare with DSK_TKOSO.
        QCOMPARE(r.employees, 4);
        QCOMPARE(r.insurable, 134500000.0);
        QCOMPARE(r.employerShare, 13100000.0);
        QVERIFY(r.summary().contains(u"جمع دستمزد و مزاياي مشمول : 134,500,000 ريال"_s));
        QVERIFY(r.unwrittenFields.isEmpty());
        const QString badCode = u"کد ملي معتبر نيست (رقم کنترل)"_s;
        // One line per kind of note, naming its records by row and insurance number.
        QCOMPARE(r.warnings.records(), 4);
        // Builds the way a warning names a record: the workbook row, then the insurance number in
        // brackets.
        auto row = [](int n, const QString &id1) {
            return u"رديف "_s + QString::number(n) + u" ("_s + quoted(id1) + u')';
        };
        // Rows 4, 5 and 6 share one line for the national code and row 7 has one for the sex,
        // which makes the 4 records counted above. Warnings do not stop a run: all four employees
        // were written.
        QCOMPARE(r.warnings.lines(),
                 (QStringList{isolated(u"PER_NATCOD"_s) + u" (کد ملي) : "_s + badCode + u" ، در 3 رکورد : "_s +
                                  row(4, u"12345678"_s) + u" ، "_s + row(5, u"23456789"_s) + u" ، "_s +
                                  row(6, u"34567890"_s),
                              isolated(u"DSW_SEX"_s) + u" (جنسيت) : جنسيت «مرد» يا «زن» نيست ، در 1 رکورد : "_s +
                                  row(7, u"45678901"_s)}));
    }

    // generate() stores the boxes under the workshop's code, and load_settings() reads them back
    // by that code. The values set here differ from the usual test settings, so that old defaults
    // cannot pass for saved ones.
    void savesTheBoxesAsDefaults()
    {
        Fixture f;
        InsuranceList list(f.folder.dm());
        InsuranceSettings s = testSettings(f.dest.path());
        s.list_kind = 2;
        s.listno = u"7"_s;
        s.smart_end = true;
        s.end_no.clear();
        QVERIFY(list.generate(s));
        const InsuranceSettings back = list.load_settings(u"2"_s);
        QCOMPARE(back.list_kind, 2);
        QCOMPARE(back.listno, u"7"_s);
        QCOMPARE(back.ym, u"140309"_s);
        QCOMPARE(back.dest, f.dest.path());
        // This 7 is the end row stored before the run, not the list number that happens to be the
        // same: clearing the box leaves the earlier value in place.
        QCOMPARE(back.end_no, u"7"_s); // an empty box is not written
        QVERIFY(!back.smart_end);      // the form never writes the detection flag
        QCOMPARE(records(f.out(), u"dskwor00.dbf"_s), 4);

        // A workshop without saved settings gives empty boxes and list kind -1, the value that
        // generate() refuses as "no list kind" in checks().
        const InsuranceSettings none = list.load_settings(u"99"_s);
        QVERIFY(none.ym.isEmpty() && none.excel_file.isEmpty() && none.list_kind == -1 && !none.smart_end);
    }

    // Each row spoils one box of otherwise good settings and gives the expected message and the
    // box that should get the focus. The box is kept as an int, cast from InsuranceBox. The first
    // column is a keyword that checks() maps to a setting or to a change in the database.
    void checks_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focus");
        QTest::newRow("no workbook") << u"excel"_s << QString() << u"فايل اکسل بايد انتخاب شود"_s
                                     << int(InsuranceBox::ExcelFile);
        QTest::newRow("missing workbook")
            << u"excel"_s << u"/no/such.xlsx"_s << u"فايل اکسل وجود ندارد"_s << int(InsuranceBox::ExcelFile);
        QTest::newRow("no workshop") << u"site"_s << QString() << u"کارگاه بايد انتخاب شود"_s
                                     << int(InsuranceBox::Site);
        QTest::newRow("unknown workshop")
            << u"site"_s << u"77"_s << u"کد کارگاه وجود ندارد ، از ليست انتخاب کنيد"_s << int(InsuranceBox::Site);
        // Blanks alone count as an empty box, so the message asks for a value instead of calling
        // the month wrong.
        QTest::newRow("no year-month") << u"ym"_s << u"   "_s << u"سال و ماه بايد وارد شود"_s << int(InsuranceBox::Ym);
        QTest::newRow("month 13") << u"ym"_s << u"140313"_s << u"ماه اشتباه است"_s << int(InsuranceBox::Ym);
        QTest::newRow("month 00") << u"ym"_s << u"140300"_s << u"ماه اشتباه است"_s << int(InsuranceBox::Ym);
        // Years 1380 and 1450 lie just outside the accepted range; yearBounds() runs 1381 and
        // 1449, the first and last years inside it.
        QTest::newRow("year 1380") << u"ym"_s << u"138012"_s << u"سال اشتباه است"_s << int(InsuranceBox::Ym);
        QTest::newRow("year 1450") << u"ym"_s << u"145001"_s << u"سال اشتباه است"_s << int(InsuranceBox::Ym);
        QTest::newRow("no start row")
            << u"start"_s << QString()
            << u"رديف شروع اطلاعات بايد وارد شود\r\nشماره اولين رديفي در Sheet اکسل که اطلاعات شروع شده است ، اولين ستون بعد از عنوان ستونها"_s
            << int(InsuranceBox::StartNo);
        QTest::newRow("no end row")
            << u"end"_s << QString()
            << u"رديف پايان اطلاعات بايد وارد شود\r\nآخرين رديف در Sheet اکسل مي باشد ، قبل از ته جمع اطلاعات در صورت وجود ته جمع در اکسل"_s
            << int(InsuranceBox::EndNo);
        QTest::newRow("no sheet") << u"sheet"_s << QString()
                                  << u"شماره Sheet اکسل بايد وارد شود\r\nاولين Sheet عدد 1 ، Sheet دوم عدد 2 و ..."_s
                                  << int(InsuranceBox::Sheet);
        QTest::newRow("no destination") << u"dest"_s << QString() << u"مسير تهيه فايل هاي بيمه بايد انتخاب شود"_s
                                        << int(InsuranceBox::Dest);
        // The message ends with the mapping line at fault. It is 6 in this row and in the two
        // later mapping rows, because checks() changes the same DSW_FNAME line for all three.
        QTest::newRow("lower-case column")
            << u"column"_s << u"c"_s << u"نام ستون وارد شده صحيح نمي باشد بايد حرف انگليسي باشد\r\nرديف : 6"_s
            << int(InsuranceBox::Columns);
        // What the boxes must hold beyond being filled in.
        const QString month = u"ماه اشتباه است"_s, year = u"سال اشتباه است"_s;
        const int ym = int(InsuranceBox::Ym);
        // In the first three of these the leading four digits make an acceptable year, so the
        // month is blamed: what is left is "/1", "1" and "06abc". In 14a306 the letter falls
        // within the first four characters, so the year is blamed.
        QTest::newRow("year-month with a slash") << u"ym"_s << u"1403/1"_s << month << ym;
        QTest::newRow("five digits") << u"ym"_s << u"13901"_s << month << ym;
        QTest::newRow("letters after the month") << u"ym"_s << u"140306abc"_s << month << ym;
        QTest::newRow("letters for the year") << u"ym"_s << u"14a306"_s << year << ym;
        QTest::newRow("no list kind") << u"kind"_s << u"-1"_s << u"نوع ليست بايد انتخاب شود"_s
                                      << int(InsuranceBox::ListKind);
        QTest::newRow("no list number") << u"listno"_s << QString() << u"شماره ليست بايد وارد شود"_s
                                        << int(InsuranceBox::ListNo);
        QTest::newRow("list number with a letter")
            << u"listno"_s << u"1a"_s << u"شماره ليست بايد عدد باشد"_s << int(InsuranceBox::ListNo);
        // Thirteen digits, one more than the limit of 12 named in the message.
        QTest::newRow("list number too long")
            << u"listno"_s << u"1234567890123"_s << u"شماره ليست حداکثر 12 رقم است"_s << int(InsuranceBox::ListNo);
        QTest::newRow("start row 0") << u"start"_s << u"0"_s << u"رديف شروع اطلاعات بايد عددي بزرگتر از صفر باشد"_s
                                     << int(InsuranceBox::StartNo);
        // The test settings start at row 4, so an end row of 3 is a number in good form but leaves
        // no rows to read.
        QTest::newRow("end row before the start")
            << u"end"_s << u"3"_s << u"رديف پايان اطلاعات نبايد کمتر از رديف شروع اطلاعات باشد"_s
            << int(InsuranceBox::EndNo);
        QTest::newRow("destination missing")
            << u"dest"_s << u"/no/such/folder"_s << u"مسير تهيه فايل هاي بيمه وجود ندارد"_s << int(InsuranceBox::Dest);
        // "bime" is a keyword, not a path: no program folder exists yet while the rows are made,
        // so checks() puts in the real one. That folder holds the templates, which have the same
        // file names as the pair.
        QTest::newRow("the program's bime folder")
            << u"dest"_s << u"bime"_s
            << u"فايل هاي بيمه در پوشه bime نرم افزار تهيه نمي شوند ، مسير ديگري انتخاب کنيد"_s
            << int(InsuranceBox::Dest);
        // Switching a mapping line off does not excuse its column: it is checked like the enabled
        // ones.
        QTest::newRow("disabled row with bad letters")
            << u"disabled"_s << u"A1"_s << u"نام ستون وارد شده صحيح نمي باشد بايد حرف انگليسي باشد\r\nرديف : 6"_s
            << int(InsuranceBox::Columns);
        // A name that no list has is refused before the run. A known field that the file layout
        // lacks, such as DSW_KOSO in sampleWorkshop(), does not stop it and is only reported
        // afterwards.
        QTest::newRow("field no list knows")
            << u"field"_s << u"DSW_FNAM"_s << u"فيلد \u2066DSW_FNAM\u2069 در فايل بيمه شناخته شده نيست\r\nرديف : 6"_s
            << int(InsuranceBox::Columns);
    }
    void checks()
    {
        QFETCH(QString, box);
        QFETCH(QString, value);
        QFETCH(QString, message);
        QFETCH(int, focus);
        Fixture f;
        InsuranceList list(f.folder.dm());
        InsuranceSettings s = testSettings(f.dest.path());
        if (box == u"excel"_s)
            s.excel_file = value;
        if (box == u"site"_s)
            s.site_code = value;
        if (box == u"ym"_s)
            s.ym = value;
        if (box == u"start"_s)
            s.start_no = value;
        if (box == u"end"_s)
            s.end_no = value;
        if (box == u"sheet"_s)
            s.sheet_index = value;
        // Only the keyword is replaced by the fixture's own bime folder; the other values are used
        // as they stand.
        if (box == u"dest"_s)
            s.dest = value == u"bime"_s ? f.folder.file(u"bime"_s) : value;
        if (box == u"kind"_s)
            s.list_kind = value.toInt();
        if (box == u"listno"_s)
            s.listno = value;
        // The column mapping is not part of the settings but lives in table dskwor, so the last
        // three keywords change it there before the run. The condition keeps the change to one
        // line of workshop 2.
        QSqlQuery q(f.folder.dm().UniConnection1());
        const QString fname = u" where site_code = 2 and bime_field = 'DSW_FNAME'"_s;
        if (box == u"column"_s)
            TDM::run(q, u"update dskwor set excel_col = :c"_s + fname, {{u"c"_s, value}});
        if (box == u"disabled"_s)
            TDM::run(q, u"update dskwor set enabled = 0, excel_col = :c"_s + fname, {{u"c"_s, value}});
        if (box == u"field"_s)
            TDM::run(q, u"update dskwor set bime_field = :c"_s + fname, {{u"c"_s, value}});
        // Filled by generate() with the box to return to. It starts as None, so a refusal that
        // names no box fails the comparison below.
        InsuranceBox failed = InsuranceBox::None;
        QVERIFY(!list.generate(s, &failed));
        QCOMPARE(int(failed), focus);
        // Exactly one text: the run stops at the first failed check, before it asks about the
        // sheet name.
        QCOMPARE(f.dialogs.texts(), QStringList{message});
        QVERIFY(entries(f.dest.path()).isEmpty());
    }

    void persianDigits()
    {
        // The digits a Persian keyboard types are digits in every number box.
        Fixture f;
        InsuranceList list(f.folder.dm());
        InsuranceSettings s = testSettings(f.dest.path());
        s.ym = u"\u06F1\u06F4\u06F0\u06F3\u06F0\u06F9"_s; // ۱۴۰۳۰۹
        s.listno = u"\u06F1"_s;
        // The start row uses the Arabic-Indic digits (U+0660 on) while the other boxes use the
        // Persian ones (U+06F0 on); both sets must be read.
        s.start_no = u"\u0664"_s; // Arabic-Indic 4
        s.end_no = u"\u06F7"_s;
        QVERIFY2(list.generate(s), qPrintable(f.dialogs.texts().join(u" | "_s)));
        QCOMPARE(records(f.out(), u"dskwor00.dbf"_s), 4);
        // The year and month are saved in plain digits, whichever digits were typed.
        QCOMPARE(list.load_settings(u"2"_s).ym, u"140309"_s);
    }

    void yearBounds()
    {
        Fixture f;
        InsuranceList list(f.folder.dm());
        // Both runs write to the same folder, so the second also goes through the replace
        // question, which the dialogs answer with yes by default.
        for (const QString &ym : {u"138101"_s, u"144912"_s}) {
            InsuranceSettings s = testSettings(f.dest.path());
            s.ym = ym;
            QVERIFY(list.generate(s));
        }
        // With smart end detection on, an empty end row box is no error.
        InsuranceSettings s = testSettings(f.dest.path());
        s.smart_end = true;
        s.end_no.clear();
        QVERIFY(list.generate(s));
        QCOMPARE(records(f.out(), u"dskwor00.dbf"_s), 4);
    }

    // Each row names one way to stop a second run. An empty message means that the last dialog's
    // text is not compared: either the user said no, or the run may end in an exception instead of
    // a dialog.
    void previousPairSurvives_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");
        QTest::newRow("No to the replace question") << u"replace"_s << QString();
        QTest::newRow("No to the sheet name") << u"sheet"_s << QString();
        QTest::newRow("a row problem") << u"row"_s << kProblems;
        QTest::newRow("a workshop value too long")
            << u"site"_s << u"نشاني کارگاه بيش از 40 حرف است ، آن را در مشخصات کارگاه کوتاه کنيد"_s;
        QTest::newRow("a control character in the employer")
            << u"farm"_s << u"کارفرما : حرف کنترلي U+0009 (Tab) دارد ، آن را در مشخصات کارگاه درست کنيد"_s;
        QTest::newRow("letters in the workshop's code") << u"code"_s << u"کد کارگاه بايد فقط رقم باشد"_s;
        QTest::newRow("no workbook at all") << u"garbage"_s << QString();
        QTest::newRow("a wrong password") << u"password"_s << QString();
        QTest::newRow("a missing template") << u"template"_s << QString();
    }
    void previousPairSurvives()
    {
        // Whatever stops a run leaves the previous pair exactly as it was,
        // and nothing of the run behind.
        QFETCH(QString, failure);
        QFETCH(QString, message);
        Fixture f;
        InsuranceList list(f.folder.dm());
        // A first good run makes the pair whose bytes must survive. Its dialogs are cleared
        // afterwards, or its success message would be taken for one from the second run.
        QVERIFY(list.generate(testSettings(f.dest.path())));
        const QByteArray worker = bytesOf(f.out() + u"dskwor00.dbf"_s);
        const QByteArray header = bytesOf(f.out() + u"dskkar00.dbf"_s);
        f.dialogs.clear();

        InsuranceSettings s = testSettings(f.dest.path());
        s.ym = u"140310"_s; // a run that would change every record
        // Answers are used in the order the questions come: first whether to replace the pair,
        // then whether the sheet name is right. To refuse the sheet, the first answer therefore
        // has to be yes.
        if (failure == u"replace"_s)
            f.dialogs.answers = {mrNo};
        if (failure == u"sheet"_s)
            f.dialogs.answers = {mrYes, mrNo};
        // Extends the range to row 20, where the daily wage is "12a", so the run stops at the
        // cells and not at the boxes.
        if (failure == u"row"_s)
            s.end_no = u"20"_s;
        if (failure == u"site"_s) {
            QSqlQuery q(f.folder.dm().UniConnection1());
            // 41 letters, one over the 40 that the expected message allows for the address.
            TDM::run(q, u"update site set addr = :a where site_code = 2"_s, {{u"a"_s, QString(41, QChar(0x0628))}});
        }
        if (failure == u"farm"_s || failure == u"code"_s) {
            // A workshop saved before its texts were checked.
            QSqlQuery q(f.folder.dm().UniConnection1());
            TDM::run(q, failure == u"farm"_s
                            ? u"update site set farm = 'شرکت' || char(9) || 'نمونه' where site_code = 2"_s
                            : u"update site set bime_no = '?ABC' where site_code = 2"_s);
        }
        // The program's own database file: it exists, so the check for a missing workbook passes
        // and the failure comes only when it is opened as one.
        if (failure == u"garbage"_s)
            s.excel_file = f.folder.file(u"payroll.db"_s);
        if (failure == u"password"_s) {
            s.excel_file = TestFolder::testData(u"sheets/encrypted/agile.xlsx"_s);
            s.password = u"not the password"_s;
        }
        // Must come after the first run, which needed this template. Only the header's template is
        // removed; the employee file's is still there, so half a pair must not be left behind.
        if (failure == u"template"_s)
            QFile::remove(f.folder.file(u"bime/dskkar00.dbf"_s));

        // A run can stop in two ways, by returning false after a dialog or by throwing AppError.
        // Both end as ok == false, so the checks below serve every row.
        bool ok = true;
        try {
            ok = list.generate(s);
        } catch (const AppError &) {
            ok = false; // the front end shows the error; the pair is what matters here
        }
        QVERIFY(!ok);
        QVERIFY(!f.dialogs.texts().contains(kSuccess));
        if (!message.isEmpty())
            QVERIFY2(f.dialogs.lastText().startsWith(message), qPrintable(f.dialogs.lastText()));
        QCOMPARE(bytesOf(f.out() + u"dskwor00.dbf"_s), worker);
        QCOMPARE(bytesOf(f.out() + u"dskkar00.dbf"_s), header);
        QCOMPARE(entries(f.dest.path()), (QStringList{u"dskkar00.dbf"_s, u"dskwor00.dbf"_s}));
    }

    // Asks first for a refused replacement, then for a pair whose names differ only in case.
    void replaceQuestion()
    {
        Fixture f;
        InsuranceList list(f.folder.dm());
        QVERIFY(list.generate(testSettings(f.dest.path())));
        f.dialogs.clear();
        f.dialogs.answers = {mrNo};
        QVERIFY(!list.generate(testSettings(f.dest.path())));
        // The question comes first, before the workbook is opened.
        QCOMPARE(f.dialogs.texts(), QStringList{u"در مسير مورد نظر فايل "_s + isolated(f.out() + u"dskwor00.dbf"_s) +
                                                u" وجود دارد ، آيا جايگزين شود؟"_s});

        // A pair from another program in capitals is the same pair only where
        // the disk ignores case; on this case-sensitive disk it is another
        // file and stays as it was.
        for (const QString &name : {u"dskwor00.dbf"_s, u"dskkar00.dbf"_s})
            QVERIFY(QFile::rename(f.out() + name, f.out() + name.toUpper()));
        // The earlier dialogs are dropped, so the texts below are those of the run made after the
        // renaming.
        f.dialogs.clear();
        QVERIFY(list.generate(testSettings(f.dest.path())));
        QVERIFY(f.dialogs.texts().isEmpty() || !f.dialogs.texts().first().contains(u"DSKWOR00.DBF"_s));
        QCOMPARE(entries(f.dest.path()),
                 (QStringList{u"DSKKAR00.DBF"_s, u"DSKWOR00.DBF"_s, u"dskkar00.dbf"_s, u"dskwor00.dbf"_s}));
    }

    // The folder dskwor00.dbf contains another folder, so it is not empty and cannot simply give
    // way to a file of that name. The run must report this and leave what is inside it.
    void cannotReplace()
    {
        Fixture f;
        InsuranceList list(f.folder.dm());
        // A name that cannot be replaced (here a folder in its place).
        QDir(f.dest.path()).mkpath(u"dskwor00.dbf/held"_s);
        QVERIFY(!list.generate(testSettings(f.dest.path())));
        QCOMPARE(f.dialogs.texts().last(),
                 u"فايل "_s + isolated(f.out() + u"dskwor00.dbf"_s) +
                     u" احتمالا توسط نرم افزار ديگري باز بوده و قابل جايگزيني نمي باشد \r\n"_s +
                     u"اگر توسط منوي مشاهده فايل بيمه اين فايل را باز نموده ايد صفحه مربوطه را  ببنديد"_s);
        // Neither file of the new pair stays: the header is not left beside a folder.
        QCOMPARE(entries(f.dest.path()), QStringList{u"dskwor00.dbf"_s});
        QVERIFY(QFileInfo(f.out() + u"dskwor00.dbf/held"_s).isDir());
    }

    void noEmployees()
    {
        // Smart end detection on an empty first insurance number: an empty list.
        Fixture f;
        InsuranceList list(f.folder.dm());
        InsuranceSettings s = testSettings(f.dest.path());
        // Row 9 has no insurance number, so detection ends the list before its first record. Both
        // files are still written: the totals are 0, while the rate stays at 30 as in a full list.
        s.start_no = u"9"_s;
        s.end_no.clear();
        s.smart_end = true;
        QVERIFY(list.generate(s));
        QCOMPARE(records(f.out(), u"dskwor00.dbf"_s), 0);
        DbfTable h;
        h.open(f.out(), u"dskkar00.dbf"_s, true);
        h.go(0);
        QCOMPARE(h.fieldNumber(u"DSK_NUM"_s), 0.0);
        QCOMPARE(h.fieldNumber(u"DSK_TMASH"_s), 0.0);
        QCOMPARE(h.fieldNumber(u"DSK_RATE"_s), 30.0);
    }

    // The range is 17 rows long, and the message must have its heading and one line for each, in
    // row order. A run that stopped at the first fault would give the heading and row 20 only.
    void everyProblemNamed()
    {
        // Rows 20 to 36 of the test workbook hold one fault each: one message
        // names them all, and nothing is written.
        Fixture f;
        InsuranceList list(f.folder.dm());
        InsuranceSettings s = testSettings(f.dest.path());
        s.start_no = u"20"_s;
        s.end_no = u"36"_s;
        QVERIFY(!list.generate(s));
        const QString notNumber = u"عدد نيست"_s, negative = u"منفي است"_s, badDate = u"تاريخ معتبر نيست"_s;

        const QString days = u"روزهاي کارکرد"_s, name = u"نام"_s;
        // Some lines show how a found text is made printable. In row 21 it is cut to 40 letters
        // and an ellipsis, though the field's limit is 60; in rows 29 and 30 a tab and a line feed
        // appear as the symbols U+2409 and U+240A. Rows 32 and 34 show that numbers with thousands
        // separators are refused.
        const QStringList expected = {
            kProblems,
            problemLine(20, u"DSW_ROOZ"_s, u"دستمزد روزانه"_s, u"12a"_s, notNumber),
            problemLine(21, u"DSW_FNAME"_s, name, QString(40, QChar(0x0628)) + QChar(0x2026),
                        u"براي فيلد با طول 60 بلند است"_s),
            problemLine(22, u"DSW_ID1"_s, u"شماره بيمه"_s, u"12345678901"_s, u"براي فيلد با طول 8 بلند است"_s),
            problemLine(23, u"DSW_MAH"_s, u"دستمزد ماهانه"_s, u"-5000"_s, negative),
            problemLine(24, u"DSW_DD"_s, days, u"-3"_s, negative),
            problemLine(25, u"DSW_DD"_s, days, u"32"_s, u"بيش از 31 روز است"_s),
            problemLine(26, u"DSW_DD"_s, days, u"30.5"_s, u"روز کارکرد اعشاري است"_s),
            problemLine(27, u"DSW_BDATE"_s, u"تاريخ تولد"_s, u"1365/13/45"_s, badDate),
            problemLine(28, u"DSW_IDATE"_s, u"تاريخ صدور"_s, u"abcdefgh"_s, badDate),
            problemLine(29, u"DSW_FNAME"_s, name, u"علي\u2409رضا"_s, u"حرف کنترلي U+0009 (Tab) دارد"_s),
            problemLine(30, u"DSW_LNAME"_s, u"نام خانوادگي"_s, u"نوري\u240Aزاده"_s,
                        u"حرف کنترلي U+000A (سطر جديد) دارد"_s),
            u"رديف 31 : همه ستونهاي اين رديف خالي است ، رديف پايان اطلاعات را بررسي کنيد"_s,
            problemLine(32, u"DSW_SPOUSE"_s, u"حق تاهل"_s, u"1,000"_s, notNumber),
            problemLine(33, u"DSW_BIME3"_s, u"بيمه بيکاري"_s, u"12x"_s, notNumber),
            problemLine(34, u"DSW_BIME20"_s, u"حق بيمه سهم کارفرما"_s, u"1,500,000"_s, notNumber),
            // Never written as "?": the character is named.
            problemLine(35, u"DSW_FNAME"_s, name, u"علي\U0001F600"_s,
                        u"نويسه U+1F600 دارد که در کد صفحه فايل بيمه نيست"_s),
            problemLine(36, u"DSW_LNAME"_s, u"نام خانوادگي"_s, u"رضا\u202E"_s,
                        u"نويسه نامرئي U+202E دارد که در فايل بيمه حرف ديگري خوانده مي شود"_s),
        };
        // Splitting at the line ends compares the lines one by one and their number too, so an
        // extra problem fails the test as much as a lost one.
        QCOMPARE(f.dialogs.lastText().split(u"\r\n"_s), expected);
        QVERIFY(entries(f.dest.path()).isEmpty());
    }

    void unknownDatesAreNotGiven()
    {
        // Row 38 carries an issue date and a start date of 0: written blank, no problem.
        Fixture f;
        InsuranceList list(f.folder.dm());
        InsuranceSettings s = testSettings(f.dest.path());
        s.start_no = u"38"_s;
        s.end_no = u"38"_s;
        QVERIFY2(list.generate(s), qPrintable(f.dialogs.lastText()));
        DbfTable w;
        w.open(f.out(), u"dskwor00.dbf"_s, true);
        w.go(0);
        QCOMPARE(w.fieldText(u"DSW_IDATE"_s).trimmed(), QString());
        QCOMPARE(w.fieldText(u"DSW_SDATE"_s).trimmed(), QString());
        // The birth date of the same row does arrive, so the two blanks above come from the zeros
        // and not from a row that was not read.
        QCOMPARE(w.fieldText(u"DSW_BDATE"_s), u"13700101"_s);
    }

    // Lists longer than 50 lines are cut. 53 notes give 50 lines, the last of them at index 49 for
    // row 50, and a 51st saying that 3 more remain (53 - 50); count() still tells all 53.
    void longListsAreCut()
    {
        InsuranceNotes notes;
        for (int row = 1; row <= 53; ++row)
            notes.add({row, {}, {}, {}, u"x"_s, {}, {}});
        QCOMPARE(notes.count(), 53);
        const QStringList lines = notes.lines();
        QCOMPARE(lines.size(), 51);
        QCOMPARE(lines.at(49), u"رديف 50 : x"_s);
        QCOMPARE(lines.last(), u"و 3 مورد ديگر"_s);
    }

    // Dates follow the Persian calendar: Mehr has 30 days, and Esfand has 30 only in a leap year,
    // which 1403 is and 1402 is not.
    void datesAndCodes_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("valid");
        QTest::newRow("a day of Mehr") << u"14030730"_s << true;
        QTest::newRow("31 Mehr") << u"14030731"_s << false;
        QTest::newRow("30 Esfand of a leap year") << u"14031230"_s << true;
        QTest::newRow("30 Esfand of a common year") << u"14021230"_s << false;
        QTest::newRow("month 13") << u"13651345"_s << false;
        QTest::newRow("day 0") << u"14030100"_s << false;
        QTest::newRow("letters") << u"abcdefgh"_s << false;
        // The first nine digits are weighted 10 down to 2. For 001234567 the sum is 112, which
        // leaves 2 when divided by 11, so the check digit is 11 - 2 = 9: ending in 9 passes,
        // ending in 8 fails.
        QTest::newRow("national code") << u"0012345679"_s << true;
        QTest::newRow("national code, wrong check digit") << u"0012345678"_s << false;
        // Its check digit does fit: the weights sum to 54, the remainder is 10 and 11 - 10 = 1. It
        // is refused only because all its digits are the same, which takes a rule of its own.
        QTest::newRow("national code of one digit repeated") << u"1111111111"_s << false;
    }
    void datesAndCodes()
    {
        QFETCH(QString, value);
        QFETCH(bool, valid);
        // The row's name picks the function under test: names starting with "national" go to
        // national_code_ok(), the others to valid_dsk_date(). A new row for a code has to keep
        // that prefix.
        const bool code = QString::fromLatin1(QTest::currentDataTag()).startsWith(u"national"_s);
        QCOMPARE(code ? national_code_ok(value) : valid_dsk_date(value), valid);
    }

    void sampleWorkshop()
    {
        // The shipped workshop and workbook give a pair whose header totals equal the sums of its records.
        TestFolder folder;
        ScriptedDialogs dialogs;
        QTemporaryDir dest;
        folder.connect();
        InsuranceList list(folder.dm());
        InsuranceSettings s = list.load_settings(u"1"_s);
        s.excel_file = folder.file(u"1390/payroll.xlsx"_s);
        s.dest = dest.path();
        // Raises the -1 of a workshop with no saved list kind to 0, since generate() refuses -1. A
        // saved kind is kept.
        s.list_kind = qMax(s.list_kind, 0);
        QVERIFY2(list.generate(s), qPrintable(dialogs.texts().join(u" | "_s)));
        DbfTable w;
        w.open(dest.path(), u"dskwor00.dbf"_s, true);
        QVERIFY(w.recordCount() >= 15);
        // Summed from the employee file itself, so the header is tested against what was written
        // and not against fixed figures. The shipped workbook may change without breaking these
        // comparisons.
        double mash = 0, bime = 0, dd = 0;
        for (int i = 0; i < w.recordCount(); ++i) {
            w.go(i);
            mash += w.fieldNumber(u"DSW_MASH"_s);
            bime += w.fieldNumber(u"DSW_BIME"_s);
            dd += w.fieldNumber(u"DSW_DD"_s);
        }
        DbfTable h;
        h.open(dest.path(), u"dskkar00.dbf"_s, true);
        h.go(0);
        QCOMPARE(h.fieldNumber(u"DSK_NUM"_s), double(w.recordCount()));
        QCOMPARE(h.fieldNumber(u"DSK_TMASH"_s), mash);
        QCOMPARE(h.fieldNumber(u"DSK_TBIME"_s), bime);
        QCOMPARE(h.fieldNumber(u"DSK_TDD"_s), dd);
        // Each employee of the sample counts as a man or a woman. In writesThePair() one of the
        // four counts as neither, so this equality belongs to the sample data and is no general
        // rule.
        QCOMPARE(list.male_num + list.female_num, w.recordCount());
        // The shipped mapping maps nothing the Organization's layout lacks.
        QCOMPARE(list.lastResult.unwrittenFields, QStringList());

        // A field of the office's own mapping that the layout lacks is named,
        // with where to unmap it.
        QSqlQuery q(folder.dm().UniConnection1());
        // Adds an enabled line to workshop 1's mapping, then runs again into the same folder. The
        // run must still succeed and report the field together with its description.
        TDM::run(
            q, u"insert into dskwor(site_code, line_no, bime_field, descr, excel_col, for_bime, enabled, dos_convert) "
               u"values (1, 70, 'DSW_KOSO', 'کسور', 'AV', 1, 1, 0)"_s);
        QVERIFY2(list.generate(s), qPrintable(dialogs.texts().join(u" | "_s)));
        QCOMPARE(list.lastResult.unwrittenFields, QStringList{u"DSW_KOSO (کسور)"_s});
        QVERIFY(list.lastResult.summary().contains(u"«تطبيق ستونهاي اکسل»"_s));
    }

    void commandLine()
    {
        Fixture f;
        const QString cli = QStringLiteral(PAYROLL_PROGRAM_DIR) + u"/payroll-cli"_s;
        // Starts the program on the fixture's folder and returns its exit code; err, if given, is
        // overwritten with the error output, where the dialog texts and questions appear. Closing
        // the write channel ends the input at once, so a question cannot leave the program waiting
        // for an answer.
        auto run = [&](const QStringList &args, QString *err = nullptr) {
            QProcess p;
            p.setProcessChannelMode(QProcess::SeparateChannels);
            p.start(cli, QStringList{u"--program-folder"_s, f.folder.path()} + args);
            p.closeWriteChannel();
            p.waitForFinished(120000);
            if (err)
                *err = QString::fromUtf8(p.readAllStandardError());
            return p.exitCode();
        };
        // The test lets go of the database before another process works on the same file. From
        // here on the data module is not used, and results are read from the DBF files and the
        // error output.
        f.folder.dm().disconnectDatabase();
        const QStringList base{u"insurance"_s,
                               u"--site"_s,
                               u"2"_s,
                               u"--ym"_s,
                               u"1403/09"_s,
                               u"--kind"_s,
                               u"1"_s,
                               u"--listno"_s,
                               u"1"_s,
                               u"--workbook"_s,
                               TestFolder::testData(u"insurance/payroll.xlsx"_s),
                               u"--start"_s,
                               u"4"_s,
                               u"--end"_s,
                               u"7"_s,
                               u"--dest"_s,
                               f.dest.path()};
        QString err;
        // Not a terminal and no --yes: the sheet name question is answered No.
        QCOMPARE(run(base, &err), 1);
        QVERIFY(err.contains(u"نام sheet در اکسل : \"\u2068حقوق آذر\u2069\""_s));
        // With --yes the same arguments succeed, so the refusal above came from the unanswered
        // question and not from the settings.
        QCOMPARE(run(base + QStringList{u"--yes"_s}, &err), 0);
        QVERIFY(err.contains(kSuccess));
        QCOMPARE(records(f.out(), u"dskwor00.dbf"_s), 4);
        // Saved settings fill what is left out.
        QCOMPARE(run({u"insurance"_s, u"--site"_s, u"2"_s, u"--yes"_s}, &err), 0);
        QCOMPARE(records(f.out(), u"dskwor00.dbf"_s), 4);
        // A failed check: its message, nothing written, a non-zero status.
        QStringList badMonth = base;
        // Swaps the month inside a copy of the arguments and leaves base as it was. 1403/09, with
        // its slash, is accepted on the command line, although the year-month box refuses 1403/1.
        badMonth[badMonth.indexOf(u"1403/09"_s)] = u"140313"_s;
        QCOMPARE(run(badMonth + QStringList{u"--yes"_s}, &err), 1);
        QVERIFY(err.contains(u"ماه اشتباه است"_s));
        // The failed run above still saved its boxes first, the bad month included.
        QCOMPARE(run({u"insurance"_s, u"--site"_s, u"2"_s, u"--ym"_s, u"140309"_s, u"--start"_s, u"20"_s, u"--end"_s,
                      u"20"_s, u"--yes"_s},
                     &err),
                 1);
        QVERIFY(err.contains(problemLine(20, u"DSW_ROOZ"_s, u"دستمزد روزانه"_s, u"12a"_s, u"عدد نيست"_s)));
    }
};

// Runs on a core application with no window system, which is enough because the dialogs are
// scripted.
QTEST_GUILESS_MAIN(TestInsuranceList)
#include "tst_insurancelist.moc"
