// The bank transfer text formats, byte for byte: the worked lines, the line
// ends, the fixed widths that never grow, and the file put in place whole.

#include "bank/bankfilewriter.h"
#include "bank/bankformat.h"
#include "bank/banktext.h"
#include "bank/paymentlist.h"
#include "scripteddialogs.h"
#include "testfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kDate = u"14031129"_s;

PaymentRow employee(const QString &acc, double amt, int row, const QString &kart = QString())
{
    PaymentRow r;
    r.acc_no = acc;
    r.amt = amt;
    r.kart_no = kart;
    r.site_code = 1;
    r.sheet_row = row;
    return r;
}

// The two employees of the worked lines: 1234567 with 2500000, 89 with 5000000.
PaymentList workedList()
{
    PaymentList list;
    list.append(employee(u"1234567"_s, 2500000, 4));
    list.append(employee(u"89"_s, 5000000, 5));
    return list;
}

BankRow bank(const QString &type)
{
    BankRow b;
    b.bank_id = 1;
    b.bank_type = type;
    b.branch = u"123"_s;
    b.code_daste = u"45"_s;
    b.code_sazeman = u"77"_s;
    b.ac_no = u"700800"_s;
    return b;
}

BankText layout(const QString &type, const PaymentList &list, BankRow b, const QString &series = u"7"_s)
{
    BankText out;
    bankFormat(type)->layout({list, b, series, kDate}, out);
    return out;
}

QStringList lines(const QString &text)
{
    return text.split(u"\r\n"_s);
}

} // namespace

class TestBankFormats : public QObject {
    Q_OBJECT

private slots:
    void table();
    void workedLines_data();
    void workedLines();
    void everyLineEndsWithCrlf();
    void mellatGorohiRows();
    void refahKartRecords();
    void sibaNameAndHeader();
    void saderatNameAndChecks();
    void checksOfTheBank();
    void wideValuesAreRefused_data();
    void wideValuesAreRefused();
    void blanksArePadding();
    void writerPutsTheFileInPlace();
    void refusalsLeaveTheOldFile();
    void seriesStoredUnchanged();
};

void TestBankFormats::table()
{
    QStringList types;
    for (const BankFormat *f : bankFormats())
        types << f->bankType();
    QCOMPARE(types.size(), 13);
    for (const QString &t : {u"refah"_s, u"sepah"_s, u"mellat"_s, u"mellat_gorohi"_s, u"tejarat"_s, u"mellat_bon"_s,
                             u"ATM_mellat"_s, u"eghtesade_novin"_s, u"saderat"_s, u"siba"_s, u"refah_kart"_s, u"melli"_s,
                             u"mehr"_s})
        QVERIFY2(bankFormat(t), qPrintable(t));
    QVERIFY(!bankFormat(u"Mellat"_s)); // compared exactly
}

void TestBankFormats::workedLines_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("expected");
    QTest::newRow("refah first") << u"refah"_s << 0 << u"1234567000002500000"_s;
    QTest::newRow("refah second") << u"refah"_s << 1 << u"0000089000005000000"_s;
    QTest::newRow("sepah second") << u"sepah"_s << 1 << u"00000000000890005000000+1"_s;
    QTest::newRow("mellat header") << u"mellat"_s << 0 << u"0000000002000000007500000"_s;
    QTest::newRow("mellat second") << u"mellat"_s << 2 << u"0000000089000000005000000"_s;
    QTest::newRow("tejarat header") << u"tejarat"_s << 0 << u"00000000000000007500000031129"_s;
    QTest::newRow("tejarat second") << u"tejarat"_s << 2 << u"00000000890000005000000031129"_s;
    QTest::newRow("mellat_bon header") << u"mellat_bon"_s << 0 << u"O 14031129 7500000 2 0 248 0"_s;
    QTest::newRow("mellat_bon second") << u"mellat_bon"_s << 2 << u"2 89 5000000 0"_s;
    QTest::newRow("eghtesade_novin header") << u"eghtesade_novin"_s << 0 << u"N 2 700800 7500000"_s;
    QTest::newRow("eghtesade_novin first") << u"eghtesade_novin"_s << 1 << u"1234567 2500000"_s;
    QTest::newRow("saderat header") << u"saderat"_s << 0 << u"012300450007031129000000007500000000020000000000"_s;
    QTest::newRow("saderat first") << u"saderat"_s << 1 << u"000010000001234567000000002500000000000000000000"_s;
}

void TestBankFormats::workedLines()
{
    QFETCH(QString, type);
    QFETCH(int, line);
    QFETCH(QString, expected);
    const BankText out = layout(type, workedList(), bank(type));
    QVERIFY(out.problems.isEmpty());
    QCOMPARE(lines(out.result).value(line), expected);
}

void TestBankFormats::everyLineEndsWithCrlf()
{
    for (const BankFormat *f : bankFormats()) {
        if (f->writesFile())
            continue; // melli's table and mehr's workbook
        const QString text = layout(f->bankType(), workedList(), bank(f->bankType())).result;
        if (f->bankType() == u"refah_kart"_s) {
            QVERIFY(!text.endsWith(u'\n'));
            continue;
        }
        QVERIFY2(text.endsWith(u"\r\n"_s), qPrintable(f->bankType()));
        QCOMPARE(text.count(u'\n'), text.count(u"\r\n"_s));
    }
}

void TestBankFormats::mellatGorohiRows()
{
    const QStringList l = lines(layout(u"mellat_gorohi"_s, workedList(), bank(u"mellat_gorohi"_s)).result);
    QCOMPARE(l.size(), 4); // header, two rows, nothing after the last CRLF
    QCOMPARE(l.at(0), u"0000000002000000007500000"_s);
    QCOMPARE(l.at(1), u"0001234567000000002500000"_s + QString(17, u'0') + QString(30, u' '));
    QCOMPARE(l.at(2).size(), 72);
    QVERIFY(bankFormat(u"mellat_gorohi"_s)->byteOrderMark());
}

void TestBankFormats::refahKartRecords()
{
    PaymentList list = workedList();
    list.append(employee(u"42"_s, 100, 6, u"6219861000000001"_s));
    BankRow b = bank(u"refah_kart"_s);
    b.branch = u"1234"_s;
    const QString text = layout(u"refah_kart"_s, list, b, u"3"_s).result;
    const QStringList records = lines(text);
    QCOMPARE(records.size(), 5);
    for (const QString &r : records)
        QCOMPARE(r.size(), 200);
    QCOMPARE(records.at(0).left(28), u"HR1234031103140311290000"
                                     "13DC"_s);
    const QString dr = records.at(3);
    QCOMPARE(dr.left(10), u"DR00000003"_s);
    QCOMPARE(dr.mid(50, 9), u"N14031129"_s);
    QCOMPARE(dr.mid(99, 22), u"0000000000000001003640"_s);
    QCOMPARE(dr.mid(121, 46), u"42"_s + QString(22, u' ') + u"6219861000000001"_s + QString(6, u' '));
    const QString tr = records.at(4);
    QCOMPARE(tr.left(26), u"TR12340311031403112900001"
                          "3"_s);
    QCOMPARE(tr.mid(52, 8), u"00000003"_s);
    QCOMPARE(tr.mid(60, 18), u"000000000007500100"_s);
    QCOMPARE(tr.mid(78, 8), u"00000005"_s);
    QVERIFY(text.endsWith(QString(114, u' ')));
}

void TestBankFormats::sibaNameAndHeader()
{
    BankRow b = bank(u"siba"_s);
    b.branch = u"1234"_s;
    const PaymentList list = workedList();
    QCOMPARE(bankFormat(u"siba"_s)->proposedName({list, b, u"7"_s, u"14030815"_s}), u"771234.08"_s);
    const QStringList l = lines(layout(u"siba"_s, list, b, u"007"_s).result);
    QCOMPARE(l.at(0), u"1234770007031129000000007500000000020000000000"_s);
    QCOMPARE(l.at(0).size(), 44 + 2);
    QCOMPARE(l.at(2), u"000020000000000089000000005000000000000000000000"_s);
}

void TestBankFormats::saderatNameAndChecks()
{
    BankRow b = bank(u"saderat"_s);
    b.branch = u"5"_s;
    b.code_daste = u"12"_s;
    const PaymentList list = workedList();
    QCOMPARE(bankFormat(u"saderat"_s)->proposedName({list, b, u"3"_s, kDate}), u"00050012.003"_s);
    QCOMPARE(lines(layout(u"saderat"_s, list, b, u"3"_s).result).at(0).left(12), u"000500120003"_s);
    QCOMPARE(bankFormat(u"saderat"_s)->proposedName({list, bank(u"saderat"_s), u"7"_s, kDate}), u"01230045.007"_s);
}

void TestBankFormats::checksOfTheBank()
{
    const PaymentList list = workedList();
    auto check = [&list](const QString &type, BankRow b, const QString &series = u"1"_s) {
        b.bank_type = type;
        return bankFormat(type)->check({list, b, series, kDate});
    };
    BankRow none;
    QCOMPARE(check(u"saderat"_s, none).message, u"براي بانک صادرات در قسمت معرفي بانک ها بايد کد شعبه ثبت شود"_s);
    BankRow branchOnly = none;
    branchOnly.branch = u"12"_s;
    const BankCheck series = check(u"saderat"_s, branchOnly, QString());
    QCOMPARE(series.message, u"سري فايل بايد عدد درستي وارد شود"_s);
    QVERIFY(series.focusSeries);
    QCOMPARE(check(u"saderat"_s, branchOnly).message, u"براي بانک صادرات در قسمت معرفي بانک ها بايد کد دسته ثبت شود"_s);
    QCOMPARE(check(u"siba"_s, branchOnly).message, u"براي اين نوع فايل در قسمت معرفي بانک ها بايد کد سازمان ثبت شود"_s);
    QCOMPARE(check(u"refah_kart"_s, none).message, u"براي بانک رفاه در قسمت معرفي بانک ها بايد کد شعبه ثبت شود"_s);
    // A branch of any other length than four would shift every record.
    QVERIFY(check(u"refah_kart"_s, bank(u"refah_kart"_s)).message.contains(u"(branch)"_s));
    QVERIFY(check(u"refah_kart"_s, branchOnly, QString()).message.contains(u"(branch)"_s));
    QCOMPARE(check(u"eghtesade_novin"_s, none).message,
             u"براي اين نوع فايل در بخش  معرفي بانک بايد حساب شرکت وارد شود"_s);
}

void TestBankFormats::wideValuesAreRefused_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("acc");
    QTest::addColumn<double>("amt");
    QTest::addColumn<QString>("series");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("width");
    QTest::newRow("refah account of 12") << u"refah"_s << u"123456789012"_s << 1.0 << u"1"_s << u"(acc_no)"_s << 7;
    QTest::newRow("sepah amount") << u"sepah"_s << u"1"_s << 12345678901.0 << u"1"_s << u"(amt)"_s << 10;
    QTest::newRow("mellat account") << u"mellat"_s << u"12345678901"_s << 1.0 << u"1"_s << u"(acc_no)"_s << 10;
    QTest::newRow("refah_kart account") << u"refah_kart"_s << QString(25, u'1') << 1.0 << u"1"_s << u"(acc_no)"_s << 24;
    QTest::newRow("refah_kart series") << u"refah_kart"_s << u"1"_s << 1.0 << u"100"_s << u"سري فايل"_s << 2;
    QTest::newRow("saderat series") << u"saderat"_s << u"1"_s << 1.0 << u"10000"_s << u"سري فايل"_s << 4;
}

// A value wider than its field is named with its width and the employee; no text is kept.
void TestBankFormats::wideValuesAreRefused()
{
    QFETCH(QString, type);
    QFETCH(QString, acc);
    QFETCH(double, amt);
    QFETCH(QString, series);
    QFETCH(QString, field);
    QFETCH(int, width);
    PaymentList list;
    list.append(employee(acc, amt, 12));
    BankRow b = bank(type);
    b.branch = u"1234"_s;
    const BankText out = layout(type, list, b, series);
    QVERIFY(!out.problems.isEmpty()); // refah_kart's series is in the header and the trailer
    const QString message = BankText::problemsMessage(out.problems);
    QVERIFY2(message.contains(field), qPrintable(message));
    QVERIFY(message.contains(u" %1 "_s.arg(width)));
    if (field.contains(u'('))
        QVERIFY(message.contains(u"کارگاه 1 ، رديف 12"_s));
}

void TestBankFormats::blanksArePadding()
{
    PaymentList list;
    list.append(employee(u"  1234567 "_s, 5, 4));
    list.append(employee(u" 89 "_s, 6, 5));
    const BankText refah = layout(u"refah"_s, list, bank(u"refah"_s));
    QVERIFY(refah.problems.isEmpty());
    QCOMPARE(lines(refah.result).at(0), u"1234567000000000005"_s); // too wide only by its blanks
    QCOMPARE(lines(refah.result).at(1), u"000 89 000000000006"_s); // fits as it stands
    QCOMPARE(lines(layout(u"mellat_bon"_s, list, bank(u"mellat_bon"_s)).result).at(2), u"2 89 6 0"_s);
    QCOMPARE(lines(layout(u"ATM_mellat"_s, list, bank(u"ATM_mellat"_s)).result).at(2), u"2  89  6 0"_s);
}

void TestBankFormats::writerPutsTheFileInPlace()
{
    TestFolder folder;
    folder.connect();
    ScriptedDialogs dialogs;
    QTemporaryDir dest;
    const PaymentList list = workedList();
    BankFileWriter writer(folder.dm());
    const QString gorohi = dest.filePath(u"gorohi.txt"_s);
    QVERIFY(writer.write(*bankFormat(u"mellat_gorohi"_s), {list, bank(u"mellat_gorohi"_s), u"1"_s, kDate}, gorohi));
    const QByteArray bytes = bytesOf(gorohi);
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"
                             "0000000002000000007500000\r\n"));
    QCOMPARE(bytes.size(), 3 + 27 + 2 * 74);
    QCOMPARE(dialogs.lastText(), u"با موفقيت خاتمه يافت"_s);

    const QString refah = dest.filePath(u"refah.txt"_s);
    QVERIFY(writer.write(*bankFormat(u"refah"_s), {list, bank(u"refah"_s), u"1"_s, kDate}, refah));
    QCOMPARE(bytesOf(refah), QByteArray("1234567000002500000\r\n0000089000005000000\r\n"));
    QCOMPARE(dest.path() + u"/"_s, QFileInfo(refah).absolutePath() + u"/"_s);
    QCOMPARE(QDir(dest.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);

    // The save dialog proposes the format's name; a name without extension is refused.
    dialogs.saveFiles = {dest.filePath(u"noext"_s)};
    QVERIFY(!writer.write(*bankFormat(u"refah"_s), {list, bank(u"refah"_s), u"1"_s, kDate}, QString()));
    QCOMPARE(dialogs.lastText(), u"!!! فايل داراي پسوند نمي باشد\r\nانجام نشد"_s);
    QVERIFY(!QFile::exists(dest.filePath(u"noext"_s)));
    dialogs.saveFiles.clear();
    QVERIFY(!writer.write(*bankFormat(u"refah"_s), {list, bank(u"refah"_s), u"1"_s, kDate}, QString()));
    QCOMPARE(dialogs.lastText(), u"نام فايل را وارد کنيد"_s);
}

// No, a failed check of the bank, a value too wide, an unwritable place: the old file stays whole.
void TestBankFormats::refusalsLeaveTheOldFile()
{
    TestFolder folder;
    folder.connect();
    ScriptedDialogs dialogs;
    QTemporaryDir dest;
    const QString path = dest.filePath(u"bank.txt"_s);
    const QByteArray old("the previous file\r\n");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    BankFileWriter writer(folder.dm());
    PaymentList list = workedList();
    dialogs.answers = {mrNo};
    QVERIFY(!writer.write(*bankFormat(u"refah"_s), {list, bank(u"refah"_s), u"1"_s, kDate}, path));
    QCOMPARE(dialogs.lastText(), u"فايل وجود دارد ، آيا بازنويسي شود"_s);
    QCOMPARE(bytesOf(path), old);

    dialogs.clear();
    BankRow noAccount = bank(u"eghtesade_novin"_s);
    noAccount.ac_no.clear();
    QVERIFY(!writer.write(*bankFormat(u"eghtesade_novin"_s), {list, noAccount, u"1"_s, kDate}, path));
    QCOMPARE(dialogs.shown.size(), 1); // the message, no question
    QCOMPARE(bytesOf(path), old);

    list.append(employee(u"123456789012"_s, 1, 9));
    dialogs.clear();
    QVERIFY(!writer.write(*bankFormat(u"refah"_s), {list, bank(u"refah"_s), u"1"_s, kDate}, path));
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(bytesOf(path), old);

    // The chosen name is taken by a folder: nothing can replace it, the staging goes.
    const QString taken = dest.filePath(u"taken.txt"_s);
    QVERIFY(QDir().mkpath(taken + u"/inner"_s));
    dialogs.clear();
    QVERIFY(!writer.write(*bankFormat(u"mellat"_s), {workedList(), bank(u"mellat"_s), u"1"_s, kDate}, taken));
    QCOMPARE(dialogs.lastText(), u"فايل قابل بازنويسي نيست ، احتمالا باز مي باشد"_s);
    QVERIFY(QFileInfo(taken + u"/inner"_s).isDir());
    QCOMPARE(bytesOf(path), old);
}

void TestBankFormats::seriesStoredUnchanged()
{
    TestFolder folder;
    folder.connect();
    ScriptedDialogs dialogs;
    QTemporaryDir dest;
    BankStore store(folder.dm());
    BankRow b = *store.find(1); // saderat
    b.branch = u"123"_s;
    b.code_daste = u"45"_s;
    store.update(b);
    BankFileWriter writer(folder.dm());
    const PaymentList list = workedList();
    dialogs.saveFiles = {dest.filePath(u"01230045.007"_s)};
    QVERIFY(writer.write(*bankFormat(u"saderat"_s), {list, b, u"7"_s, kDate}, QString()));
    QCOMPARE(store.find(1)->bank_file_seri.toInt(), 7);
    QVERIFY(bytesOf(dest.filePath(u"01230045.007"_s)).startsWith("012300450007031129"));

    // A file that is not written stores nothing.
    dialogs.answers = {mrNo};
    dialogs.saveFiles = {dest.filePath(u"01230045.007"_s)};
    QVERIFY(!writer.write(*bankFormat(u"saderat"_s), {list, b, u"9"_s, kDate}, QString()));
    QCOMPARE(store.find(1)->bank_file_seri.toInt(), 7);
}

QTEST_GUILESS_MAIN(TestBankFormats)
#include "tst_bankformats.moc"
