// melli's dBase table and mehr's workbook: read back by dbfread, openpyxl and
// xlrd (through msoffcrypto-tool under a password), and the old file kept
// whole by every refusal.

#include "bank/bankfilewriter.h"
#include "bank/bankformat.h"
#include "bank/melliformat.h"
#include "bank/paymentlist.h"
#include "pythonrun.h"
#include "scripteddialogs.h"
#include "testfolder.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The pay date of every input in these tests; melliRecords finds it in the table as 031129,
// without the leading 14.
const QString kDate = u"14031129"_s;

// Builds a list from pairs of account and amount, all of workshop 1. Sheet rows count from 4, so
// the first pair is row 4 and the second row 5; melliWideValuesKeepTheOldFile looks for those
// numbers in the message.
PaymentList listOf(const QList<QPair<QString, qint64>> &rows)
{
    PaymentList list;
    int sheetRow = 4;
    for (const auto &[acc, amt] : rows) {
        PaymentRow r;
        r.acc_no = acc;
        r.amt = amt;
        r.site_code = 1;
        r.sheet_row = sheetRow++;
        list.append(r);
    }
    return list;
}

// Declared ahead because input() calls it before its definition.
BankRow bank(const QString &type);

BankFileInput input(const PaymentList &list, const QString &type)
{
    return {list, bank(type), QString(), kDate};
}

// One bank that has every field the melli and mehr writers check, so a test only empties what it
// wants refused. The leading zeros of 0031 and 0210987654001 are deliberate: they come back only
// if the codes are written as text.
BankRow bank(const QString &type)
{
    BankRow b;
    b.bank_id = 1;
    b.bank_type = type;
    b.branch = u"4512"_s;
    b.sarparasti_code = u"0031"_s;
    b.fasl = u"12"_s;
    b.codamal = u"7"_s;
    b.ac_no = u"0210987654001"_s;
    return b;
}

// The read-back script gives text fields as hex of their bytes, so expected values are turned the
// same way: "12" becomes "3132".
QString hex(const char *text)
{
    return QString::fromLatin1(QByteArray(text).toHex());
}

// The cells of a read-back sheet by their address, "E2".
QMap<QString, QJsonValue> cellsOf(const QJsonObject &book)
{
    // Each cell arrives as an array with the row at 0, the column at 1 and the value at 3. The row
    // is used as it stands and the column counts from zero, so row 2, column 4 becomes "E2".
    // Columns past Z would get no letter. The map sorts by address, which mehrCells relies on when
    // it compares the keys.
    QMap<QString, QJsonValue> cells;
    for (const QJsonValue &c : book[u"cells"_s].toArray()) {
        const QJsonArray a = c.toArray();
        cells.insert(QChar(u'A' + a[1].toInt()) + QString::number(a[0].toInt()), a[3]);
    }
    return cells;
}

} // namespace

// Runs BankFileWriter on small lists and judges the result from outside: by the messages
// ScriptedDialogs caught, by the bytes on disk, or by what a Python reader finds in the file.
class TestBankWorkbooks : public QObject {
    Q_OBJECT

private slots:
    // QTest calls this before every test function and again for every data row, so no row sees the
    // database of the one before.
    void init()
    {
        m_folder = std::make_unique<TestFolder>();
        m_folder->connect();
    }
    void cleanup() { m_folder.reset(); }

    void melliChecksInOrder_data()
    {
        QTest::addColumn<QString>("emptied");
        QTest::addColumn<QString>("message");
        QTest::newRow("branch") << u"branch"_s << u"براي اين نوع فايل در قسمت معرفي بانک ها بايد کد شعبه ثبت شود"_s;
        QTest::newRow("sarparasti") << u"sarparasti_code"_s
                                    << u"براي اين نوع فايل در قسمت معرفي بانک ها کد سرپرستي بايد وارد شود"_s;
        QTest::newRow("fasl") << u"fasl"_s << u"براي اين نوع فايل در قسمت معرفي بانک ها فصل بايد وارد شود"_s;
        QTest::newRow("codamal") << u"codamal"_s << u"براي اين نوع فايل در قسمت معرفي بانک ها کد عمل بايد وارد شود"_s;
    }

    // Each check stops the writer before the save dialog; the earlier ones win.
    void melliChecksInOrder()
    {
        QFETCH(QString, emptied);
        QFETCH(QString, message);
        ScriptedDialogs dialogs;
        BankRow b = bank(u"melli"_s);
        const QStringList order{u"branch"_s, u"sarparasti_code"_s, u"fasl"_s, u"codamal"_s};
        // Empties the named field and all after it. For "fasl" both fasl and codamal are blank,
        // yet only the message for fasl may appear, which proves the order of the checks as well
        // as their presence.
        for (qsizetype i = order.indexOf(emptied); i < order.size(); ++i) {
            // Must stay in the same sequence as the names in order, since one index serves both.
            QString *field[] = {&b.branch, &b.sarparasti_code, &b.fasl, &b.codamal};
            field[i]->clear();
        }
        // A name waiting for the save dialog. The writer gets no path below, so it would take this
        // one if it came as far as asking; the name still being queued at the end shows that it
        // did not.
        dialogs.saveFiles = {QDir::temp().filePath(u"never.dbf"_s)};
        BankFileWriter writer(m_folder->dm());
        const PaymentList list = listOf({{u"1"_s, 5}});
        QVERIFY(!writer.write(*bankFormat(u"melli"_s), BankFileInput{list, b, QString(), kDate}, QString()));
        QCOMPARE(dialogs.texts(), QStringList{message});
        QCOMPARE(dialogs.saveFiles.size(), 1); // the dialog never opened
    }

    // A name of the office's own choosing gets the template's structure and the records.
    void melliRecords()
    {
        ScriptedDialogs dialogs;
        QTemporaryDir dest;
        const QString path = dest.filePath(u"melli-1403-11.dbf"_s);
        BankFileWriter writer(m_folder->dm());
        // Twenty digits of account and fifteen of amount; one digit more of either is refused in
        // melliWideValuesKeepTheOldFile.
        const PaymentList list = listOf({{u"01234567890123456789"_s, 2500000}, {u"89"_s, 987654321012345}});
        QCOMPARE(bankFormat(u"melli"_s)->proposedName(input(list, u"melli"_s)), u"BMIPYROL.DBF"_s);
        QVERIFY(writer.write(*bankFormat(u"melli"_s), input(list, u"melli"_s), path));
        // The message carries the count and total read back from the file: 2500000 +
        // 987654321012345 = 987654323512345.
        QCOMPARE(dialogs.lastText(), u"با موفقيت خاتمه يافت\r\nread back: 2 payments, total 987654323512345"_s);
        const PythonRun got = runPython(u"dbase/readback.py"_s, {path});
        QVERIFY2(got.status == 0, got.err.constData());
        // The template goes through the same script, so the structure is compared with the real
        // one and not with a copy of it kept here.
        const PythonRun tpl = runPython(u"dbase/readback.py"_s, {MelliFormat::templatePath()});
        QCOMPARE(got.json()[u"fields"_s], tpl.json()[u"fields"_s]);
        QCOMPARE(got.json()[u"version"_s], tpl.json()[u"version"_s]);
        const QJsonArray records = got.json()[u"records"_s].toArray();
        QCOMPARE(records.size(), 2);
        const QJsonObject first = records[0].toObject();
        QCOMPARE(first[u"SARNO"_s].toString(), hex("0031"));
        QCOMPARE(first[u"BRNO"_s].toString(), hex("4512"));
        QCOMPARE(first[u"FASL"_s].toString(), hex("12"));
        QCOMPARE(first[u"ACCOUNT"_s].toString(), hex("01234567890123456789"));
        QCOMPARE(first[u"AMOUNT"_s].toDouble(), 2500000.0);
        QCOMPARE(first[u"CODAMAL"_s].toString(), hex("7"));
        QCOMPARE(first[u"LDATE"_s].toString(), hex("031129"));
        // Still exact as a double, being below 2^53.
        QCOMPARE(records[1].toObject()[u"AMOUNT"_s].toDouble(), 987654321012345.0);
    }

    // An empty list: an unchanged copy of the template.
    void melliEmptyListIsTheTemplate()
    {
        ScriptedDialogs dialogs;
        QTemporaryDir dest;
        const QString path = dest.filePath(u"BMIPYROL.DBF"_s);
        BankFileWriter writer(m_folder->dm());
        const PaymentList empty;
        QVERIFY(writer.write(*bankFormat(u"melli"_s), input(empty, u"melli"_s), path));
        // Compared byte for byte, so even a rewritten header date would fail.
        QCOMPARE(bytesOf(path), bytesOf(MelliFormat::templatePath()));
    }

    // A value wider than the template's field is named before anything is chosen or replaced.
    void melliWideValuesKeepTheOldFile()
    {
        ScriptedDialogs dialogs;
        QTemporaryDir dest;
        const QString path = dest.filePath(u"BMIPYROL.DBF"_s);
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        // Closed so that the bytes are on disk before the writer and bytesOf look at the file.
        old.close();
        BankFileWriter writer(m_folder->dm());
        // The first row has an account of 21 digits, the second an amount of 16. Both rows must be
        // named in a single message, so the check may not stop at the first one.
        const PaymentList list = listOf({{u"012345678901234567890"_s, 5}, {u"1"_s, 1000000000000000}});
        QVERIFY(!writer.write(*bankFormat(u"melli"_s), input(list, u"melli"_s), path));
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY(dialogs.lastText().contains(u"کارگاه 1 ، رديف 4"_s));
        QVERIFY(dialogs.lastText().contains(u"کارگاه 1 ، رديف 5"_s));
        QCOMPARE(bytesOf(path), QByteArray("old"));
    }

    // The file name chosen in the dialog decides between xls and xlsx. Each is tried with and
    // without a password, one of them in Persian letters.
    void mehrCells_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::newRow("xls") << u"mehr_bank.xls"_s << QString();
        QTest::newRow("xlsx") << u"mehr.xlsx"_s << QString();
        QTest::newRow("xls with password") << u"mehr_bank.xls"_s << u"1403"_s;
        QTest::newRow("xlsx with password") << u"mehr.xlsx"_s << u"رمز"_s;
    }

    // Row 1: N, the count, the company account, the total; then account and
    // amount per employee, an amount past 32 bits exact.
    void mehrCells()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        ScriptedDialogs dialogs;
        QTemporaryDir dest;
        const QString path = dest.filePath(name);
        dialogs.saveFiles = {path};
        BankFileWriter writer(m_folder->dm());
        // 3000000000 is above 2147483647, the largest signed 32-bit number, and the total in G1
        // has to hold 3002500001.
        const PaymentList list = listOf({{u"1234567"_s, 2500001}, {u"89"_s, 3000000000}});
        const BankFileInput in = input(list, u"mehr"_s);
        // Set before write, which takes no password of its own; an empty one leaves the workbook
        // open.
        writer.workbookPassword = password;
        QCOMPARE(bankFormat(u"mehr"_s)->proposedName(in), u"mehr_bank.xls"_s);
        QVERIFY(writer.write(*bankFormat(u"mehr"_s), in, QString()));
        QCOMPARE(dialogs.lastText(), u"با موفقيت خاتمه يافت\r\nread back: 2 payments, total 3002500001"_s);
        const PythonRun got = readWorkbookBack(path, password);
        QVERIFY2(got.status == 0, got.err.constData());
        QCOMPARE(got.json()[u"sheets"_s].toArray(), QJsonArray{u"لیست بانک"_s});
        const QMap<QString, QJsonValue> cells = cellsOf(got.json());
        // The full set of addresses, so a stray cell anywhere else fails too.
        QCOMPARE(cells.keys(), (QStringList{u"A1"_s, u"C1"_s, u"E1"_s, u"E2"_s, u"E3"_s, u"G1"_s, u"G2"_s, u"G3"_s}));
        QCOMPARE(cells[u"A1"_s].toString(), u"N"_s);
        QCOMPARE(cells[u"C1"_s].toDouble(), 2.0);
        // QJsonValue gives an empty string for a number and 0 for a text, so these checks also
        // hold the type: accounts must be text, which keeps their leading zero, and amounts must
        // be numbers.
        QCOMPARE(cells[u"E1"_s].toString(), u"0210987654001"_s);
        QCOMPARE(cells[u"G1"_s].toDouble(), 3002500001.0);
        QCOMPARE(cells[u"E2"_s].toString(), u"1234567"_s);
        QCOMPARE(cells[u"G2"_s].toDouble(), 2500001.0);
        QCOMPARE(cells[u"E3"_s].toString(), u"89"_s);
        QCOMPARE(cells[u"G3"_s].toDouble(), 3000000000.0);
        for (const QJsonValue &c : got.json()[u"cells"_s].toArray()) {
            QCOMPARE(c.toArray()[4].toString(), u"Tahoma"_s);
            QCOMPARE(c.toArray()[5].toDouble(), 10.0);
        }
        // Only asked when there is a password, to show that the file is really encrypted and not
        // merely readable with the right word.
        if (!password.isEmpty())
            QCOMPARE(readWorkbookBack(path, u"wrong"_s).status, 3);
    }

    // The company account is checked before the old file is touched.
    void mehrWithoutAccountKeepsTheOldFile()
    {
        ScriptedDialogs dialogs;
        QTemporaryDir dest;
        const QString path = dest.filePath(u"mehr_bank.xls"_s);
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        BankRow b = bank(u"mehr"_s);
        // Blanks alone count as no account.
        b.ac_no = u"  "_s;
        BankFileWriter writer(m_folder->dm());
        const PaymentList list = listOf({{u"1"_s, 5}});
        QVERIFY(!writer.write(*bankFormat(u"mehr"_s), BankFileInput{list, b, QString(), kDate}, path));
        QCOMPARE(dialogs.texts(), QStringList{u"براي اين نوع فايل در بخش  معرفي بانک بايد حساب شرکت وارد شود"_s});
        QCOMPARE(bytesOf(path), QByteArray("old"));
        // Hidden entries are listed as well, so a temporary file left beside the old one would be
        // noticed.
        QCOMPARE(QDir(dest.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 1);
    }

private:
    std::unique_ptr<TestFolder> m_folder;
};

QTEST_GUILESS_MAIN(TestBankWorkbooks)
#include "tst_bankworkbooks.moc"
