// The bank transfer text formats, byte for byte: the worked lines, the line
// ends, the fixed widths that never grow, and the file put in place whole.

#include "bank/bankfilewriter.h"
#include "bank/bankformat.h"
#include "bank/banktext.h"
#include "bank/paymentlist.h"
#include "bank/rialtext.h"
#include "base/apperror.h"
#include "data/bankstore.h"
#include "scripteddialogs.h"
#include "testfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#ifdef Q_OS_UNIX
#include "filesizelimit.h"
#endif
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Checks the bank transfer formats at two levels. The lower tests call a format directly through
// the helpers here, with a small payment list and a bank row, and compare the text, proposed name
// or check message with literal values. The upper tests run BankFileWriter on a temporary folder
// with scripted dialog answers, then look at the bytes on disk, the message shown and what else
// lies in the folder. Each test builds its own list, bank and folders, so none depends on another
// having run. The date below is shared by nearly all of them and is part of the expected bytes:
// tejarat, saderat and siba write its last six digits, 031129.
const QString kDate = u"14031129"_s;

// Site is fixed at 1, so a message about this employee is expected to read as site 1 with the
// given sheet row. An empty kart means the employee has no card.
PaymentRow employee(const QString &acc, qint64 amt, int row, const QString &kart = QString())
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
    // The total is 2500000 + 5000000 = 7500000 for 2 payments, the figures expected in the headers
    // below. The sheet rows are 4 and 5. Changing either employee changes the expected literals in
    // many tests.
    PaymentList list;
    list.append(employee(u"1234567"_s, 2500000, 4));
    list.append(employee(u"89"_s, 5000000, 5));
    return list;
}

// The branch has three digits on purpose: saderat pads it to 0123, while refah_kart refuses a
// branch that is not four long. Tests that need refah_kart to pass its check therefore set the
// branch to 1234 themselves.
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

// Runs only the format's own layout, without the bank check or the writer's folding of digits and
// blanks, so the accounts go in as given. The type must be a known one, since the looked-up format
// is used without a null test. Problems come back in the result beside the text.
BankText layout(const QString &type, const PaymentList &list, BankRow b, const QString &series = u"7"_s)
{
    BankText out;
    bankFormat(type)->layout({list, b, series, kDate}, out);
    return out;
}

// A text that ends with CRLF gives one extra empty string at the end, so two rows and a header
// count as 4 here. A text without a final CRLF, as refah_kart's, gives exactly its records.
QStringList lines(const QString &text)
{
    return text.split(u"\r\n"_s);
}

} // namespace

// Qt Test runs the private slots in the order declared, and a slot ending in _data supplies the
// rows for the slot of the same name. A new test has to be declared here to be run at all.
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
    void accountsAreFolded();
    void listKeepsEveryText();
    void hostileAccounts_data();
    void hostileAccounts();
    void cardsOnlyWhereWritten();
    void bankCodesAreDigits();
    void rials_data();
    void rials();
    void readBackEveryFormat();
    void writerPutsTheFileInPlace();
    void refusalsLeaveTheOldFile();
    void seriesStoredUnchanged();
    void fullDiskNamesTheReason();
};

void TestBankFormats::table()
{
    QStringList types;
    for (const BankFormat *f : bankFormats())
        types << f->bankType();
    // The count and the lookups below work together: 13 formats in the table and 13 distinct names
    // found leave no room for an extra or a missing one. Adding a format means changing both.
    QCOMPARE(types.size(), 13);
    for (const QString &t :
         {u"refah"_s, u"sepah"_s, u"mellat"_s, u"mellat_gorohi"_s, u"tejarat"_s, u"mellat_bon"_s, u"ATM_mellat"_s,
          u"eghtesade_novin"_s, u"saderat"_s, u"siba"_s, u"refah_kart"_s, u"melli"_s, u"mehr"_s})
        QVERIFY2(bankFormat(t), qPrintable(t));
    QVERIFY(!bankFormat(u"Mellat"_s)); // compared exactly
}

void TestBankFormats::workedLines_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("expected");
    // Account in 7 digits and amount in 12, with nothing between them: 1234567 then 000002500000.
    QTest::newRow("refah first") << u"refah"_s << 0 << u"1234567000002500000"_s;
    QTest::newRow("refah second") << u"refah"_s << 1 << u"0000089000005000000"_s;
    // Account in 13 digits, amount in 10, then a fixed tail: 0000000000089, 0005000000, +1.
    QTest::newRow("sepah second") << u"sepah"_s << 1 << u"00000000000890005000000+1"_s;
    // The header has the same shape as a row, 10 digits and then 15: the count 0000000002 stands
    // where a row has its account, and the total 000000007500000 where a row has its amount.
    QTest::newRow("mellat header") << u"mellat"_s << 0 << u"0000000002000000007500000"_s;
    QTest::newRow("mellat second") << u"mellat"_s << 2 << u"0000000089000000005000000"_s;
    // Ten zeros fill the account's place, then the total in 13 digits and the date without its
    // century: 0000000000, 0000007500000, 031129. The rows end with the same date.
    QTest::newRow("tejarat header") << u"tejarat"_s << 0 << u"00000000000000007500000031129"_s;
    QTest::newRow("tejarat second") << u"tejarat"_s << 2 << u"00000000890000005000000031129"_s;
    QTest::newRow("mellat_bon header") << u"mellat_bon"_s << 0 << u"O 14031129 7500000 2 0 248 0"_s;
    QTest::newRow("mellat_bon second") << u"mellat_bon"_s << 2 << u"2 89 5000000 0"_s;
    // Fields here are parted by blanks and not padded: the count 2, the bank's own account 700800,
    // then the total.
    QTest::newRow("eghtesade_novin header") << u"eghtesade_novin"_s << 0 << u"N 2 700800 7500000"_s;
    QTest::newRow("eghtesade_novin first") << u"eghtesade_novin"_s << 1 << u"1234567 2500000"_s;
    // Reads as branch 0123, code_daste 0045, series 0007, date 031129, total in 15 digits, count
    // in 5 (00002), then ten zeros: 48 characters.
    QTest::newRow("saderat header") << u"saderat"_s << 0 << u"012300450007031129000000007500000000020000000000"_s;
    // Reads as row number 00001, account in 13 digits, amount in 15, then fifteen zeros, which
    // again makes 48 characters.
    QTest::newRow("saderat first") << u"saderat"_s << 1 << u"000010000001234567000000002500000000000000000000"_s;
}

void TestBankFormats::workedLines()
{
    QFETCH(QString, type);
    QFETCH(int, line);
    QFETCH(QString, expected);
    const BankText out = layout(type, workedList(), bank(type));
    QVERIFY(out.problems.isEmpty());
    // value() gives an empty string for an index past the end, so a text with too few lines fails
    // the comparison instead of stopping the program.
    QCOMPARE(lines(out.result).value(line), expected);
}

void TestBankFormats::everyLineEndsWithCrlf()
{
    for (const BankFormat *f : bankFormats()) {
        // These two formats write their file themselves, so there is no text whose line ends could
        // be looked at.
        if (f->writesFile())
            continue; // melli's table and mehr's workbook
        const QString text = layout(f->bankType(), workedList(), bank(f->bankType())).result;
        // Here CRLF parts the records and does not close the last one, so the text must end inside
        // the trailer.
        if (f->bankType() == u"refah_kart"_s) {
            QVERIFY(!text.endsWith(u'\n'));
            continue;
        }
        QVERIFY2(text.endsWith(u"\r\n"_s), qPrintable(f->bankType()));
        // Equal counts mean that no line feed stands without its carriage return.
        QCOMPARE(text.count(u'\n'), text.count(u"\r\n"_s));
    }
}

void TestBankFormats::mellatGorohiRows()
{
    const QStringList l = lines(layout(u"mellat_gorohi"_s, workedList(), bank(u"mellat_gorohi"_s)).result);
    QCOMPARE(l.size(), 4); // header, two rows, nothing after the last CRLF
    QCOMPARE(l.at(0), u"0000000002000000007500000"_s);
    // The first 25 characters are mellat's row, 10 for the account and 15 for the amount.
    // Seventeen zeros and thirty blanks then bring it to the 72 checked on the next row.
    QCOMPARE(l.at(1), u"0001234567000000002500000"_s + QString(17, u'0') + QString(30, u' '));
    QCOMPARE(l.at(2).size(), 72);
    QVERIFY(bankFormat(u"mellat_gorohi"_s)->byteOrderMark());
}

void TestBankFormats::refahKartRecords()
{
    PaymentList list = workedList();
    // The third employee is the one with a card, and the amount 100 is small enough to tell it
    // from the others in the total: 7500000 + 100 = 7500100.
    list.append(employee(u"42"_s, 100, 6, u"6219861000000001"_s));
    BankRow b = bank(u"refah_kart"_s);
    b.branch = u"1234"_s;
    const QString text = layout(u"refah_kart"_s, list, b, u"3"_s).result;
    const QStringList records = lines(text);
    // Header, three employees and trailer. The width of 200 checked next is without the CRLF
    // between records.
    QCOMPARE(records.size(), 5);
    for (const QString &r : records)
        QCOMPARE(r.size(), 200);
    QCOMPARE(records.at(0).left(28), u"HR1234031103140311290000"
                                     "13DC"_s);
    const QString dr = records.at(3);
    // The record number has 8 digits and starts at 1, so the third employee is 00000003.
    QCOMPARE(dr.left(10), u"DR00000003"_s);
    QCOMPARE(dr.mid(50, 9), u"N14031129"_s);
    // The amount takes 18 digits, 000000000000000100, and 3640 follows it directly.
    QCOMPARE(dr.mid(99, 22), u"0000000000000001003640"_s);
    // Account and card stand to the left and are filled with blanks, unlike the numbers: 42 plus
    // 22 blanks makes 24, the card's 16 digits plus 6 blanks make 22.
    QCOMPARE(dr.mid(121, 46), u"42"_s + QString(22, u' ') + u"6219861000000001"_s + QString(6, u' '));
    const QString tr = records.at(4);
    QCOMPARE(tr.left(26), u"TR12340311031403112900001"
                          "3"_s);
    // Three different figures follow: the employees (3), the total in 18 digits, and at position
    // 78 the count of all records, header and trailer included (5).
    QCOMPARE(tr.mid(52, 8), u"00000003"_s);
    QCOMPARE(tr.mid(60, 18), u"000000000007500100"_s);
    QCOMPARE(tr.mid(78, 8), u"00000005"_s);
    // The last figure ends at 78 + 8 = 86, and 86 + 114 = 200, so the trailer's blanks are really
    // written and not trimmed.
    QVERIFY(text.endsWith(QString(114, u' ')));
}

void TestBankFormats::sibaNameAndHeader()
{
    BankRow b = bank(u"siba"_s);
    b.branch = u"1234"_s;
    const PaymentList list = workedList();
    // The name is code_sazeman, then the branch, with the month of the date as extension: 77, 1234
    // and 08 from 14030815. The series has no part in it. Another date than kDate is used so that
    // the month is told from its 11.
    QCOMPARE(bankFormat(u"siba"_s)->proposedName({list, b, u"7"_s, u"14030815"_s}), u"771234.08"_s);
    const QStringList l = lines(layout(u"siba"_s, list, b, u"007"_s).result);
    // The series is written as a number in 4 digits, so 007 gives 0007, right after branch 1234
    // and code 77.
    QCOMPARE(l.at(0), u"1234770007031129000000007500000000020000000000"_s);
    // Two of the 46 characters are the code_sazeman 77; the other 44 are the fixed fields.
    QCOMPARE(l.at(0).size(), 44 + 2);
    QCOMPARE(l.at(2), u"000020000000000089000000005000000000000000000000"_s);
}

void TestBankFormats::saderatNameAndChecks()
{
    BankRow b = bank(u"saderat"_s);
    b.branch = u"5"_s;
    b.code_daste = u"12"_s;
    const PaymentList list = workedList();
    // The name has the series in three digits as its extension, while the header on the next row
    // has it in four: 003 against 0003. Branch and code_daste are padded to four in both.
    QCOMPARE(bankFormat(u"saderat"_s)->proposedName({list, b, u"3"_s, kDate}), u"00050012.003"_s);
    QCOMPARE(lines(layout(u"saderat"_s, list, b, u"3"_s).result).at(0).left(12), u"000500120003"_s);
    QCOMPARE(bankFormat(u"saderat"_s)->proposedName({list, bank(u"saderat"_s), u"7"_s, kDate}), u"01230045.007"_s);
}

void TestBankFormats::checksOfTheBank()
{
    const PaymentList list = workedList();
    // The bank row is taken by value, so setting its type here does not change the caller's row,
    // and one row can be tried on several formats.
    auto check = [&list](const QString &type, BankRow b, const QString &series = u"1"_s) {
        b.bank_type = type;
        return bankFormat(type)->check({list, b, series, kDate});
    };
    BankRow none;
    QCOMPARE(check(u"saderat"_s, none).message, u"براي بانک صادرات در قسمت معرفي بانک ها بايد کد شعبه ثبت شود"_s);
    BankRow branchOnly = none;
    branchOnly.branch = u"12"_s;
    // This row lacks its code_daste as well, so the message fixes the order of the checks: branch,
    // then series, then code_daste. With a series given, the same row gets the code_daste message
    // below.
    const BankCheck series = check(u"saderat"_s, branchOnly, QString());
    QCOMPARE(series.message, u"سري فايل بايد عدد درستي وارد شود"_s);
    QVERIFY(series.focusSeries);
    QCOMPARE(check(u"saderat"_s, branchOnly).message, u"براي بانک صادرات در قسمت معرفي بانک ها بايد کد دسته ثبت شود"_s);
    QCOMPARE(check(u"siba"_s, branchOnly).message, u"براي اين نوع فايل در قسمت معرفي بانک ها بايد کد سازمان ثبت شود"_s);
    QCOMPARE(check(u"refah_kart"_s, none).message, u"براي بانک رفاه در قسمت معرفي بانک ها بايد کد شعبه ثبت شود"_s);
    // A branch of any other length than four would shift every record.
    QVERIFY(check(u"refah_kart"_s, bank(u"refah_kart"_s)).message.contains(u"(branch)"_s));
    // Both the branch, two characters long, and the series are wrong here; the branch must be
    // named first.
    QVERIFY(check(u"refah_kart"_s, branchOnly, QString()).message.contains(u"(branch)"_s));
    QCOMPARE(check(u"eghtesade_novin"_s, none).message,
             u"براي اين نوع فايل در بخش  معرفي بانک بايد حساب شرکت وارد شود"_s);
}

void TestBankFormats::wideValuesAreRefused_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("acc");
    // The type must be qlonglong in the rows and in QFETCH alike, since Qt Test compares the type
    // of the column. An int would not hold 12345678901 either.
    QTest::addColumn<qlonglong>("amt");
    QTest::addColumn<QString>("series");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("width");
    // Each row is one digit or more over its field: 12 digits for 7, 11 for 10, 25 for 24, and a
    // series of 3 for 2 or 5 for 4. The width given last is the one the message has to name.
    QTest::newRow("refah account of 12") << u"refah"_s << u"123456789012"_s << 1LL << u"1"_s << u"(acc_no)"_s << 7;
    QTest::newRow("sepah amount") << u"sepah"_s << u"1"_s << 12345678901LL << u"1"_s << u"(amt)"_s << 10;
    QTest::newRow("mellat account") << u"mellat"_s << u"12345678901"_s << 1LL << u"1"_s << u"(acc_no)"_s << 10;
    QTest::newRow("refah_kart account") << u"refah_kart"_s << QString(25, u'1') << 1LL << u"1"_s << u"(acc_no)"_s << 24;
    QTest::newRow("refah_kart series") << u"refah_kart"_s << u"1"_s << 1LL << u"100"_s << u"سري فايل"_s << 2;
    QTest::newRow("saderat series") << u"saderat"_s << u"1"_s << 1LL << u"10000"_s << u"سري فايل"_s << 4;
}

// A value wider than its field is named with its width and the employee; no text is kept.
void TestBankFormats::wideValuesAreRefused()
{
    QFETCH(QString, type);
    QFETCH(QString, acc);
    QFETCH(qlonglong, amt);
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
    // The blanks around the number keep a width such as 2 from being found inside another number
    // like 12.
    QVERIFY(message.contains(u" %1 "_s.arg(width)));
    // Field names with a bracket belong to an employee, so the message must also give site 1, row
    // 12. A series belongs to the whole file and has no row to name.
    if (field.contains(u'('))
        QVERIFY(message.contains(u"کارگاه 1 ، رديف 12"_s));
}

// Blanks around an account are dropped and Persian digits folded, in every
// format, whether the account fits or not.
void TestBankFormats::accountsAreFolded()
{
    PaymentList list;
    list.append(employee(u"  1234567 "_s, 5, 4));
    // The two digits come from different sets, the first Persian and the second Arabic, so both
    // have to be folded to give 89.
    list.append(employee(u" ۸٩ "_s, 6, 5));
    TestFolder folder;
    folder.connect();
    ScriptedDialogs dialogs;
    QTemporaryDir dest;
    BankFileWriter writer(folder.dm());
    const QString refah = dest.filePath(u"refah.txt"_s);
    QVERIFY(writer.write(*bankFormat(u"refah"_s), {list, bank(u"refah"_s), u"1"_s, kDate}, refah));
    // The raw text of the first account is 10 characters, too wide for refah's 7; it passes
    // because folding comes before the width is measured.
    QCOMPARE(bytesOf(refah), QByteArray("1234567000000000005\r\n0000089000000000006\r\n"));
    const QString atm = dest.filePath(u"atm.txt"_s);
    QVERIFY(writer.write(*bankFormat(u"ATM_mellat"_s), {list, bank(u"ATM_mellat"_s), u"1"_s, kDate}, atm));
    QVERIFY(bytesOf(atm).endsWith("\r\n2 89 6 0\r\n"));
    // The writer folds its own copy: the list the office's record takes keeps its texts.
    QCOMPARE(list.at(1).acc_no(), u" ۸٩ "_s);
}

// A long sheet's list keeps every text of every row where it put it, past
// the blocks its characters are kept in and with a text longer than a block;
// a copy changed afterwards leaves the list it came from as it was.
void TestBankFormats::listKeepsEveryText()
{
    PaymentList list;
    const int rows = 5000;
    auto rowOf = [](int i) {
        // Every value follows from the row number, so a text read from the wrong place shows up at
        // once. Each third row has no card, which mixes empty texts among the full ones.
        PaymentRow r = employee(QString::number(1000000 + i), 100 + i, i + 4, i % 3 ? QString::number(i) : QString());
        r.f_name = u"نام %1"_s.arg(i);
        // One text of 40000 characters in the middle, so that rows are stored both before and
        // after it.
        r.l_name = i == 2500 ? QString(40000, u'ب') : u"فاميل"_s;
        r.melli_code = QString::number(i).rightJustified(10, u'0');
        return r;
    };
    for (int i = 0; i < rows; ++i)
        list.append(rowOf(i));
    QCOMPARE(list.size(), rows);
    QCOMPARE(list.cnt, rows);
    PaymentList copy = list;
    // Done before the original is read, so the loop below would see it if the two lists still
    // shared their texts. Row 7 must still hold 1000007 there.
    copy.setText(7, PaymentList::AccNo, u"77"_s);
    for (int i = 0; i < rows; ++i) {
        const PaymentRow expected = rowOf(i), got = list.at(i).row();
        QCOMPARE(got.acc_no, expected.acc_no);
        QCOMPARE(got.kart_no, expected.kart_no);
        QCOMPARE(got.f_name, expected.f_name);
        QCOMPARE(got.l_name, expected.l_name);
        QCOMPARE(got.melli_code, expected.melli_code);
        QCOMPARE(got.amt, expected.amt);
        QCOMPARE(got.sheet_row, expected.sheet_row);
    }
    // The change must take in the copy and touch nothing beside it: name and amount of row 7 (100
    // + 7) and the account of row 8 stay.
    QCOMPARE(copy.at(7).acc_no(), u"77"_s);
    QCOMPARE(copy.at(7).f_name(), u"نام 7"_s);
    QCOMPARE(copy.at(7).amt(), qint64(107));
    QCOMPARE(copy.at(8).acc_no(), u"1000008"_s);
}

void TestBankFormats::hostileAccounts_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("shown"); // as the message shows it
    QTest::newRow("inner blank") << u"123 456"_s << u"123 456"_s;
    QTest::newRow("dash") << u"123-456"_s << u"123-456"_s;
    QTest::newRow("slash") << u"12/34"_s << u"12/34"_s;
    QTest::newRow("letter") << u"12a4"_s << u"12a4"_s;
    QTest::newRow("persian letter") << u"12ب4"_s << u"12ب4"_s;
    QTest::newRow("zwnj") << u"123\u200C456"_s << u"123<U+200C>456"_s;
    QTest::newRow("zwj") << u"123\u200D456"_s << u"123<U+200D>456"_s;
    QTest::newRow("lrm") << u"\u200E123456"_s << u"<U+200E>123456"_s;
    // An unseen sign is shown as its code, because the message would otherwise look like a good
    // account. The rows ending in a tab, a line feed or this mark also show that only ordinary
    // blanks are dropped at the ends; a general trim of white space would let the first two pass.
    QTest::newRow("rlm") << u"123456\u200F"_s << u"123456<U+200F>"_s;
    QTest::newRow("nbsp") << u"123\u00A0456"_s << u"123<U+00A0>456"_s;
    QTest::newRow("bom") << u"\uFEFF123456"_s << u"<U+FEFF>123456"_s;
    QTest::newRow("tab") << u"123456\t"_s << u"123456<U+0009>"_s;
    QTest::newRow("cr") << u"123\r456"_s << u"123<U+000D>456"_s;
    QTest::newRow("lf") << u"123456\n"_s << u"123456<U+000A>"_s;
    // The length is given because the text would otherwise end at the null character. The blank
    // after \0 is needed too: without it the compiler would read \034 as one octal escape.
    QTest::newRow("nul") << QString::fromUtf16(u"12\0 34", 6) << u"12<U+0000> 34"_s;
    // This and the next row differ in the last digit alone. A well-formed IBAN gets its own
    // explanation in place of the text; one whose check digits do not agree is shown like any
    // other bad text.
    QTest::newRow("invalid iban") << u"IR062960000000100324200002"_s << u"IR062960000000100324200002"_s;
    QTest::newRow("iban") << u"IR062960000000100324200001"_s << u"شماره شبا است ، اين نوع فايل شماره حساب مي گيرد"_s;
}

// Every format refuses the run, names every row at fault with its text shown,
// and writes nothing.
void TestBankFormats::hostileAccounts()
{
    QFETCH(QString, account);
    QFETCH(QString, shown);
    TestFolder folder;
    folder.connect();
    ScriptedDialogs dialogs;
    QTemporaryDir dest;
    PaymentList list;
    // The same bad account stands in rows 4 and 6 with a good one between them, so the message
    // must go on past the first and leave row 5 out.
    list.append(employee(account, 5, 4));
    list.append(employee(u"1234567"_s, 6, 5));
    list.append(employee(account, 7, 6));
    BankFileWriter writer(folder.dm());
    for (const BankFormat *f : bankFormats()) {
        BankRow b = bank(f->bankType());
        // The bank's own fields are filled for all formats, so that the refusal comes from the
        // accounts and not from an earlier check of the bank.
        b.branch = u"1234"_s;
        b.sarparasti_code = b.fasl = b.codamal = u"1"_s;
        const QString path = dest.filePath(f->bankType() + u".txt"_s);
        // Clears what the previous format showed; the count of 1 on the second row below is for
        // this run alone.
        dialogs.clear();
        QVERIFY2(!writer.write(*f, {list, b, u"1"_s, kDate}, path), qPrintable(f->bankType()));
        QCOMPARE(dialogs.shown.size(), 1);
        const QString message = dialogs.lastText();
        QVERIFY2(message.contains(u"کارگاه 1 ، رديف 4 : شماره حساب (BANK_ACC)"_s), qPrintable(message));
        QVERIFY(message.contains(u"کارگاه 1 ، رديف 6"_s));
        QVERIFY(!message.contains(u"کارگاه 1 ، رديف 5"_s));
        QVERIFY2(message.contains(shown), qPrintable(message));
        QVERIFY(!QFile::exists(path));
    }
    // Hidden entries are counted too, so a staging file left by any of the refused runs would be
    // found.
    QCOMPARE(QDir(dest.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 0);
}

// Cards only where the format writes them: refah_kart.
void TestBankFormats::cardsOnlyWhereWritten()
{
    TestFolder folder;
    folder.connect();
    ScriptedDialogs dialogs;
    QTemporaryDir dest;
    PaymentList list;
    // The dash makes the card bad while the account is good. The same list is then written by
    // mellat and refused by refah_kart, so the card alone decides.
    list.append(employee(u"1234567"_s, 5, 4, u"6037-9912"_s));
    list.append(employee(u"1234568"_s, 5, 5));
    BankFileWriter writer(folder.dm());
    QVERIFY(
        writer.write(*bankFormat(u"mellat"_s), {list, bank(u"mellat"_s), u"1"_s, kDate}, dest.filePath(u"m.txt"_s)));
    BankRow b = bank(u"refah_kart"_s);
    b.branch = u"1234"_s;
    QVERIFY(!writer.write(*bankFormat(u"refah_kart"_s), {list, b, u"1"_s, kDate}, dest.filePath(u"r.dat"_s)));
    QVERIFY(dialogs.lastText().contains(u"کارگاه 1 ، رديف 4 : شماره کارت (BANK_KART)"_s));
    QVERIFY(!dialogs.lastText().contains(u"رديف 5"_s)); // no card is no fault
}

// The office's codes: Persian digits folded (also in the proposed name), anything else refused.
void TestBankFormats::bankCodesAreDigits()
{
    TestFolder folder;
    folder.connect();
    ScriptedDialogs dialogs;
    QTemporaryDir dest;
    BankRow b = bank(u"saderat"_s);
    // Persian digits in the branch, Arabic ones and a trailing blank in the code: both the name
    // 01230045.007 and the header 012300450007 need the folded values.
    b.branch = u"۱۲۳"_s;
    b.code_daste = u"٤٥ "_s;
    BankFileWriter writer(folder.dm());
    // A folder given beforehand takes the proposed name.
    QVERIFY(writer.write(*bankFormat(u"saderat"_s), {workedList(), b, u"7"_s, kDate}, dest.path()));
    QCOMPARE(writer.writtenPath, dest.filePath(u"01230045.007"_s));
    QVERIFY(bytesOf(dest.filePath(u"01230045.007"_s)).startsWith("012300450007"));

    // A line feed inside the code would break the header in two, and the message shows it as
    // <U+000A>.
    b.code_daste = u"4\n5"_s;
    dialogs.clear();
    QVERIFY(!writer.write(*bankFormat(u"saderat"_s), {workedList(), b, u"7"_s, kDate}, dest.filePath(u"x.1"_s)));
    QVERIFY(dialogs.lastText().contains(u"کد دسته (code_daste)"_s));
    QVERIFY(dialogs.lastText().contains(u"4<U+000A>5"_s));

    // The bank editor and the command line store them folded, and refuse the rest.
    BankStore store(folder.dm());
    BankRow row = *store.find(1);
    row.branch = u" ۰۱۲ "_s;
    store.update(row);
    // The leading zero stays, so the code is kept as text and not turned into a number.
    QCOMPARE(store.find(1)->branch, u"012"_s);
    row.fasl = u"12-3"_s;
    QVERIFY_THROWS_EXCEPTION(AppError, store.update(row));
    // The refused update must not have stored anything; the field is still empty as before.
    QCOMPARE(store.find(1)->fasl, QString());
}

void TestBankFormats::rials_data()
{
    QTest::addColumn<QString>("text");
    // The kind travels as an int, cast on both sides, so the enum need not be registered with Qt's
    // meta types. For kinds other than Whole the value column is not compared.
    QTest::addColumn<int>("kind");
    QTest::addColumn<qlonglong>("value");
    QTest::newRow("whole") << u" 2500000 "_s << int(RialText::Whole) << 2500000LL;
    QTest::newRow("zero decimals") << u"2500000.00"_s << int(RialText::Whole) << 2500000LL;
    QTest::newRow("exponent") << u"2.5E+6"_s << int(RialText::Whole) << 2500000LL;
    QTest::newRow("negative") << u"-5"_s << int(RialText::Whole) << -5LL;
    // 2^53 is 9007199254740992, and a double cannot hold the number after it. A reading through
    // floating point would give ...992 and fail here.
    QTest::newRow("past 2^53") << u"9007199254740993"_s << int(RialText::Whole) << 9007199254740993LL;
    // The greatest value of a qint64. One more, in the next row, must be reported as too large and
    // not wrap round to a negative amount.
    QTest::newRow("largest") << u"9223372036854775807"_s << int(RialText::Whole) << 9223372036854775807LL;
    QTest::newRow("too large") << u"9223372036854775808"_s << int(RialText::TooLarge) << 0LL;
    QTest::newRow("fraction") << u"2500000.5"_s << int(RialText::Fraction) << 0LL;
    // 25E-1 is 2.5, so whether a number is whole is decided after the exponent is applied; 2.5E+6
    // above is whole for the same reason.
    QTest::newRow("small exponent") << u"25E-1"_s << int(RialText::Fraction) << 0LL;
    QTest::newRow("separator") << u"2,500,000"_s << int(RialText::NotNumber) << 0LL;
    QTest::newRow("empty") << QString() << int(RialText::NotNumber) << 0LL;
    QTest::newRow("letters") << u"12a"_s << int(RialText::NotNumber) << 0LL;
}

void TestBankFormats::rials()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(qlonglong, value);
    qint64 got = 0;
    QCOMPARE(int(readRials(text, got)), kind);
    if (kind == int(RialText::Whole))
        QCOMPARE(got, value);
}

// Every format's file, read back by its own layout, gives the list's count,
// total, accounts and amounts; one changed figure is found.
void TestBankFormats::readBackEveryFormat()
{
    TestFolder folder;
    folder.connect();
    ScriptedDialogs dialogs;
    QTemporaryDir dest;
    PaymentList list = workedList();
    list.append(employee(u"0042"_s, 9007199254740993, 6, u"6219861000000001"_s)); // past 2^53 in most
    BankFileWriter writer(folder.dm());
    for (const BankFormat *f : bankFormats()) {
        BankRow b = bank(f->bankType());
        b.branch = u"1234"_s;
        b.sarparasti_code = b.fasl = b.codamal = u"1"_s;
        // The formats whose amount fields take more than 15 digits carry one past 2^53.
        const bool wide = QStringList{u"refah_kart"_s, u"mellat_bon"_s, u"ATM_mellat"_s, u"eghtesade_novin"_s}.contains(
            f->bankType());
        const PaymentList l = wide ? list : workedList();
        // melli's table under a name of the office's own, not ending in .dbf.
        const QString ext = f->bankType() == u"melli"_s  ? u".1403"_s
                            : f->bankType() == u"mehr"_s ? u".xlsx"_s
                                                         : u".txt"_s;
        const QString path = dest.filePath(f->bankType() + ext);
        QVERIFY2(writer.write(*f, {l, b, u"1"_s, kDate}, path), qPrintable(f->bankType() + dialogs.lastText()));
        // The writer itself reads the file again and puts count and total in its closing message;
        // the readBack below repeats this from outside and also compares each account and amount.
        QVERIFY(dialogs.lastText().endsWith(u"read back: %1 payments, total %2"_s.arg(l.cnt).arg(l.amt_sum)));
        const BankFileContents back = f->readBack(path, b, QString());
        QVERIFY2(back.problems.isEmpty(), qPrintable(back.problems.join(u'\n')));
        QCOMPARE(back.payments.size(), l.size());
        QCOMPARE(back.total, l.amt_sum);
        QVERIFY(compareWithList(back, l).isEmpty());
        if (f->writesFile())
            continue;
        // A digit of the last amount changed: the header disagrees, or the list does.
        QByteArray bytes = bytesOf(path);
        // In most formats the last 5 is the leading digit of 5000000, or the one inside
        // 9007199254740993. In refah_kart it is the trailer's count of records, 00000005, so there
        // a wrong count has to be found.
        const qsizetype at = bytes.lastIndexOf('5');
        QVERIFY(at > 0);
        bytes[at] = '4';
        // Works on the changed bytes in memory; the file on disk stays as written.
        const BankFileContents tampered = readTextFile(f->textLayout(b), bytes);
        QVERIFY2(!compareWithList(tampered, l).isEmpty(), qPrintable(f->bankType()));
    }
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
    // Three bytes of byte order mark, a header of 25 + 2 for its CRLF, and two rows of 72 + 2.
    QCOMPARE(bytes.size(), 3 + 27 + 2 * 74);
    QCOMPARE(dialogs.lastText(), u"با موفقيت خاتمه يافت\r\nread back: 2 payments, total 7500000"_s);

    const QString refah = dest.filePath(u"refah.txt"_s);
    QVERIFY(writer.write(*bankFormat(u"refah"_s), {list, bank(u"refah"_s), u"1"_s, kDate}, refah));
    QCOMPARE(bytesOf(refah), QByteArray("1234567000002500000\r\n0000089000005000000\r\n"));
    QCOMPARE(dest.path() + u"/"_s, QFileInfo(refah).absolutePath() + u"/"_s);
    // Two files were written and two entries are there, hidden ones included, so the staging has
    // been cleared away after success.
    QCOMPARE(QDir(dest.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);

    // The save dialog proposes the format's name; a name without extension is refused.
    dialogs.saveFiles = {dest.filePath(u"noext"_s)};
    // An empty path makes the writer ask through the save dialog, which answers with the scripted
    // name.
    QVERIFY(!writer.write(*bankFormat(u"refah"_s), {list, bank(u"refah"_s), u"1"_s, kDate}, QString()));
    QCOMPARE(dialogs.lastText(), u"!!! فايل داراي پسوند نمي باشد\r\nانجام نشد"_s);
    QVERIFY(!QFile::exists(dest.filePath(u"noext"_s)));
    // With no name scripted the dialog gives back nothing, as when the user cancels, and the
    // writer asks for a name.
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
    // Answers the question whether to overwrite, which comes because the file exists.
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

    // An account of 12 digits for refah's 7. One dialog only means the width is checked before the
    // question about overwriting, so the user is not asked about a file that cannot be written.
    list.append(employee(u"123456789012"_s, 1, 9));
    dialogs.clear();
    QVERIFY(!writer.write(*bankFormat(u"refah"_s), {list, bank(u"refah"_s), u"1"_s, kDate}, path));
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(bytesOf(path), old);

    // The chosen name is taken by a folder: a bank that proposes no name of its
    // own asks for the file's name, and the folder stays as it was.
    const QString taken = dest.filePath(u"taken.txt"_s);
    QVERIFY(QDir().mkpath(taken + u"/inner"_s));
    dialogs.clear();
    QVERIFY(!writer.write(*bankFormat(u"mellat"_s), {workedList(), bank(u"mellat"_s), u"1"_s, kDate}, taken));
    QCOMPARE(dialogs.lastText(), u"اين بانک نام پيشنهادي براي فايل ندارد ؛ نام فايل را همراه پوشه وارد کنيد"_s);
    QCOMPARE(QDir(taken).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{u"inner"_s});
    // The bank's proposed name inside the chosen folder is itself a folder:
    // nothing can replace it, and the staging goes.
    const BankFileInput saderat{workedList(), bank(u"saderat"_s), u"1"_s, kDate};
    const QString proposed = QDir(taken).filePath(bankFormat(u"saderat"_s)->proposedName(saderat));
    // The folder is given something inside, so that it cannot be replaced as an empty one might
    // be, and so that its contents can be checked afterwards.
    QVERIFY(QDir().mkpath(proposed + u"/inner"_s));
    dialogs.clear();
    QVERIFY(!writer.write(*bankFormat(u"saderat"_s), saderat, taken));
    QCOMPARE(dialogs.lastText(), u"فايل قابل بازنويسي نيست ، احتمالا باز مي باشد"_s);
    QVERIFY(QFileInfo(proposed + u"/inner"_s).isDir());
    QCOMPARE(QDir(taken).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 2);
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
    // The row is stored first so that the bank on disk has the same codes as the one handed to the
    // writer.
    store.update(b);
    BankFileWriter writer(folder.dm());
    const PaymentList list = workedList();
    dialogs.saveFiles = {dest.filePath(u"01230045.007"_s)};
    QVERIFY(writer.write(*bankFormat(u"saderat"_s), {list, b, u"7"_s, kDate}, QString()));
    // The series just used is stored as it is, 7 and not the next number.
    QCOMPARE(store.find(1)->bank_file_seri.toInt(), 7);
    QVERIFY(bytesOf(dest.filePath(u"01230045.007"_s)).startsWith("012300450007031129"));

    // A file that is not written stores nothing.
    dialogs.answers = {mrNo};
    dialogs.saveFiles = {dest.filePath(u"01230045.007"_s)};
    QVERIFY(!writer.write(*bankFormat(u"saderat"_s), {list, b, u"9"_s, kDate}, QString()));
    QCOMPARE(store.find(1)->bank_file_seri.toInt(), 7);
}

// Makes a main function with a QCoreApplication, so the tests run without a display. The dialogs
// are scripted and need no window.
QTEST_GUILESS_MAIN(TestBankFormats)
#ifdef Q_OS_UNIX
// A disk that fills in the middle of the file, as a limit on the size of the
// files this process may write: the message names the file and the system's
// reason, the old file stays and nothing is left beside it.
void TestBankFormats::fullDiskNamesTheReason()
{
    TestFolder folder;
    folder.connect();
    ScriptedDialogs dialogs;
    // Agrees to overwrite, so the run gets as far as writing and fails there and not at the
    // question.
    dialogs.answers = {mrYes};
    QTemporaryDir dest;
    const QString path = dest.filePath(u"bank.txt"_s);
    const QByteArray old("the previous file\r\n");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    PaymentList list;
    // Each refah line is 7 + 12 digits and CRLF, 21 bytes, so 500 rows make 10500 bytes, well past
    // the limit of 4096. The accounts have 7 digits and fit, so nothing is refused earlier.
    for (int row = 0; row < 500; ++row)
        list.append(employee(QString::number(1000000 + row), 1000 + row, row + 4));
    BankFileWriter writer(folder.dm());
    bool written = false;
    {
        // The limit lives in this block alone, around the write. The result is kept in a variable
        // and checked after the block, when the limit no longer bears on the test's own output.
        const FileSizeLimit limit(4096);
        QVERIFY(limit.isSet());
        written = writer.write(*bankFormat(u"refah"_s), {list, bank(u"refah"_s), u"1"_s, kDate}, path);
    }
    QVERIFY(!written);
    // The text must name the file and give a real reason after the colon; Unknown error would mean
    // that the system's error was lost on the way.
    QVERIFY2(dialogs.lastText().startsWith(u"فايل "_s) && dialogs.lastText().contains(u"bank.txt"_s) &&
                 dialogs.lastText().contains(u" نوشته نشد : "_s) && !dialogs.lastText().contains(u"Unknown error"_s),
             qPrintable(dialogs.lastText()));
    QCOMPARE(bytesOf(path), old);
    QCOMPARE(QDir(dest.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{u"bank.txt"_s});
}
#else
// The slot is declared for all platforms, so it needs a body here too; skipping shows in the
// report, where an empty body would count as passed.
void TestBankFormats::fullDiskNamesTheReason()
{
    QSKIP("the file size limit stands in for a full disk on Unix only");
}
#endif

#include "tst_bankformats.moc"
