// The office's record: two months of a workshop's insurance list and bank
// file (one employee gone, one wage raised by half, one account changed),
// their notes, the history, compare and verify commands, the month board's
// cells, and the schema upgrade that adds the record.

#include "bank/banktransfer.h"
#include "bankfixture.h"
#include "clirun.h"
#include "data/schemaupgrade.h"
#include "history/historystore.h"
#include "history/insurancerows.h"
#include "history/monthboard.h"
#include "history/outputhistory.h"
#include "insurancefixture.h"
#include "scripteddialogs.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What one test works on: a program folder with its database, the dialogs raised, and a folder for
// the written files. The workshops go in through dm(), so connect has to come first. Workshop 2
// serves the insurance lists and workshop 3 the bank files.
struct Fixture {
    TestFolder folder;
    ScriptedDialogs dialogs;
    QTemporaryDir out;
    Fixture()
    {
        folder.connect();
        addTestWorkshop(folder.dm());
        addBankWorkshops(folder.dm());
    }
    TDM &dm() { return folder.dm(); }

    // The insurance list of a month into a folder of its own.
    InsuranceResult insurance(const QString &ym, const QString &workbook, int endRow)
    {
        // A list's two files bear the same names in both months. Without a folder per month the
        // second list would replace the first, whose recorded hashes would then no longer match.
        InsuranceSettings s = testSettings(out.filePath(ym));
        QDir().mkpath(s.dest);
        s.ym = ym;
        s.excel_file = workbook;
        // The last workbook row to read: 7 gives the four employees of the first month, 6 the
        // three of the second.
        s.end_no = QString::number(endRow);
        InsuranceList list(dm());
        // QVERIFY cannot be used in a function that returns a value, so a failure here ends the
        // program.
        if (!list.generate(s))
            qFatal("insurance list of %s not written", qPrintable(ym));
        return list.lastResult;
    }
    // The bank file of workshop 3 paid on the last day of the month.
    QStringList bank(const QString &ym, const QString &workbook)
    {
        QSqlQuery q(dm().UniConnection1());
        // The workbook is a column of the site's row, so it is changed before load_settings builds
        // the settings of workshop 3.
        TDM::run(q, u"update site set excel_file = :book where site_code = 3"_s, {{u"book"_s, workbook}});
        BankTransfer transfer(dm());
        BankSettings s = transfer.load_settings(u"3"_s);
        s.bank_id = u"11"_s;
        s.date = ym + u"29"_s;
        // The month in the name keeps the second file from overwriting the first, so verify can
        // check both.
        s.out = out.filePath(u"bank-"_s + ym + u".txt"_s);
        if (!transfer.generate(s))
            qFatal("bank file of %s not written", qPrintable(ym));
        return transfer.monthNotes;
    }
    // The two months of the story.
    void twoMonths(QStringList *insuranceNotes = nullptr, QStringList *bankNotes = nullptr)
    {
        insurance(u"140308"_s, TestFolder::testData(u"insurance/payroll.xlsx"_s), 7);
        const InsuranceResult second =
            insurance(u"140309"_s, TestFolder::testData(u"history/payroll_month2.xlsx"_s), 6);
        bank(u"140308"_s, TestFolder::testData(u"bank/bank.xlsx"_s));
        const QStringList notes = bank(u"140309"_s, TestFolder::testData(u"history/bank_month2.xlsx"_s));
        if (insuranceNotes)
            *insuranceNotes = second.monthNotes;
        if (bankNotes)
            *bankNotes = notes;
    }
    // Points the command at the fixture's own folder, so it reads the record that the calls above
    // have written.
    CliRun cli(const QStringList &args) { return runCli(QStringList{u"--program-folder"_s, folder.path()} + args); }
};

// Gives the first line that starts with title and the lines right below it that are indented by
// two blanks, joined into one text. Without such a title the result is empty, which is how a test
// checks that a group is absent.
QString groupOf(const QStringList &lines, const QString &title)
{
    qsizetype at = 0;
    while (at < lines.size() && !lines.at(at).startsWith(title))
        ++at;
    if (at == lines.size())
        return {};
    QStringList group{lines.at(at)};
    for (qsizetype i = at + 1; i < lines.size() && lines.at(i).startsWith(u"  "_s); ++i)
        group << lines.at(i);
    return group.join(u'\n');
}

// The name is made from the number, and insurable follows the wage. The national code stays empty;
// a test that matches rows by it sets it afterwards.
OutputEmployee employee(const QString &no, qint64 days, qint64 wage, const QString &account = {})
{
    OutputEmployee e;
    e.insurance_no = no;
    e.name = u"نام "_s + no;
    e.days = days;
    e.monthly_wage = wage;
    e.insurable = wage;
    e.account = account;
    return e;
}

// The values of an insurance list's rows, row by row; false after a failed comparison.
bool sameRows(const QList<OutputEmployee> &got, const QList<OutputEmployee> &expected)
{
    // A failed QCOMPARE leaves its function with a plain return, which a bool function cannot
    // have, so the lambda takes it. Account and amount are not compared; a caller that needs them
    // checks them itself.
    [&] {
        QCOMPARE(got.size(), expected.size());
        for (qsizetype i = 0; i < got.size(); ++i) {
            QCOMPARE(got[i].insurance_no, expected[i].insurance_no);
            QCOMPARE(got[i].national_code, expected[i].national_code);
            QCOMPARE(got[i].name, expected[i].name);
            QCOMPARE(got[i].days, expected[i].days);
            QCOMPARE(got[i].monthly_wage, expected[i].monthly_wage);
            QCOMPARE(got[i].insurable, expected[i].insurable);
        }
    }();
    // The lambda returns nothing, so Qt Test is asked for the outcome. The caller has to return on
    // false, or the test would run on with rows that differ.
    return !QTest::currentTestFailed();
}

} // namespace

// Lets QTest::addColumn and QFETCH carry lists of this type. The macro has to stand outside any
// namespace and before the first use.
Q_DECLARE_METATYPE(OutputEmployee)

class TestOutputHistory : public QObject {
    Q_OBJECT

private slots:
    void notesOfTheSecondMonth();
    void historyCompareAndVerify();
    void failureToRecordIsAWarning();
    void comparison_data();
    void comparison();
    void boardCells();
    void rowsKeptWhole();
    void rowsAreTheFileAsWritten();
    void rowsRecordedByEarlierVersions();
    void insuranceAmounts_data();
    void insuranceAmounts();
    void upgradeAddsTheRecordOnce();
};

void TestOutputHistory::notesOfTheSecondMonth()
{
    Fixture f;
    QStringList insurance, bank;
    f.twoMonths(&insurance, &bank);

    QVERIFY2(groupOf(insurance, u"کارکنان ماه 1403/08 که در اين ماه نيستند (1)"_s).contains(u"45678901"_s),
             qPrintable(insurance.join(u'\n')));
    // 27000000 to 40500000 is a rise of 50 percent. 12345678 is looked for as well, to show that
    // the group does not simply list all employees.
    const QString wage = groupOf(insurance, u"تغيير بيش از 30 درصد"_s);
    QVERIFY2(wage.contains(u"23456789"_s) && wage.contains(u"27000000 → 40500000"_s),
             qPrintable(insurance.join(u'\n')));
    QVERIFY(!wage.contains(u"12345678"_s));
    QVERIFY(groupOf(insurance, u"کارکنان جديد"_s).isEmpty());
    QVERIFY(insurance.join(u'\n').contains(u"1403/08"_s));

    // Bank rows are known by national code here, where the insurance notes above go by insurance
    // number.
    const QString account = groupOf(bank, u"شماره حساب تغيير کرده (1)"_s);
    QVERIFY2(account.contains(u"0012345678"_s) && account.contains(u"1234567 → 7654321"_s),
             qPrintable(bank.join(u'\n')));

    // The record of the second list counts its notes and keeps its employees.
    const auto second = HistoryStore(f.dm()).latest(2, outputkind::insurance, u"140309"_s);
    QVERIFY(second);
    QCOMPARE(second->employees, 3);
    // At least the employee gone and the wage raised. Index 1 below is the raised wage.
    QVERIFY(second->notes >= 2);
    QCOMPARE(HistoryStore(f.dm()).employees(second->id).at(1).monthly_wage, 40500000);
}

void TestOutputHistory::historyCompareAndVerify()
{
    Fixture f;
    f.twoMonths();

    const CliRun history = f.cli({u"history"_s});
    QCOMPARE(history.status, 0);
    const QStringList lines = history.out.trimmed().split(u'\n');
    QCOMPARE(lines.first(), u"time\tworkshop\tym\tkind\tbank\temployees\ttotal\tsha256\tpath"_s);
    // A title line and six files: a list writes dskwor00.dbf and dskkar00.dbf, so two lists make
    // four, and the bank files add two.
    QCOMPARE(lines.size(), 7); // two pairs and two bank files
    const QString bankFile = f.out.filePath(u"bank-140308.txt"_s);
    // Kind and bank are neighbouring columns, so this text picks out the bank files. The first is
    // that of 140308, which twoMonths wrote before the other.
    const QString bankLine = lines.filter(u"\tbank\t11\t"_s).first();
    QVERIFY(bankLine.contains(OutputHistory::sha256(bankFile)));
    // The digest is plain SHA-256 in lower-case hex, as files recorded before were.
    QFile bankBytes(bankFile);
    QVERIFY(bankBytes.open(QIODevice::ReadOnly));
    QCOMPARE(OutputHistory::sha256(bankFile),
             QString::fromLatin1(QCryptographicHash::hash(bankBytes.readAll(), QCryptographicHash::Sha256).toHex()));
    QVERIFY(bankLine.endsWith(u'\t' + QFileInfo(bankFile).absoluteFilePath()));
    // The title and one file: dskkar00.dbf is recorded under a kind of its own and does not count
    // as insurance.
    QCOMPARE(f.cli({u"history"_s, u"--site"_s, u"2"_s, u"--ym"_s, u"1403/09"_s, u"--kind"_s, u"insurance"_s})
                 .out.trimmed()
                 .split(u'\n')
                 .size(),
             2);
    // An unknown kind is an error, not an empty list.
    QCOMPARE(f.cli({u"history"_s, u"--kind"_s, u"pdf"_s}).status, 1);
    // The history of a workshop as a workbook: the titles, then its four files.
    const QString book = f.out.filePath(u"history.xlsx"_s);
    const CliRun exportRun = f.cli({u"history"_s, u"--site"_s, u"2"_s, u"--xlsx"_s, book});
    QVERIFY2(exportRun.status == 0, qPrintable(exportRun.err));
    // Seven rows are more than the title and four files need, so a stray bank file would show too.
    const QString rows = f.cli({u"workbook"_s, book, u"--rows"_s, u"1-7"_s}).out;
    QVERIFY2(rows.contains(u"کد کارگاه"_s) && rows.count(u"dskwor00.dbf"_s) == 2 && !rows.contains(u"bank-"_s),
             qPrintable(rows));
    // The export is on record: the workshop, the rows it holds and its hash.
    const QStringList exports = f.cli({u"history"_s, u"--kind"_s, u"export"_s}).out.trimmed().split(u'\n');
    // The titles and the one export. Split at tabs, a line follows the title line above: 1 is the
    // workshop, 7 the hash and 8 the path, while 5, the employees column, holds the number of
    // exported rows.
    QCOMPARE(exports.size(), 2);
    const QStringList exported = exports.last().split(u'\t');
    QCOMPARE(exported.at(1), u"2"_s);
    QCOMPARE(exported.at(5), u"4"_s);
    QCOMPARE(exported.at(7), OutputHistory::sha256(book));
    QCOMPARE(exported.at(8), QFileInfo(book).absoluteFilePath());

    const CliRun compare = f.cli({u"compare"_s, u"--site"_s, u"2"_s, u"--ym"_s, u"140309"_s, u"--with"_s, u"140308"_s});
    QCOMPARE(compare.status, 0);
    QVERIFY2(compare.out.contains(u"45678901"_s) && compare.out.contains(u"23456789"_s), qPrintable(compare.out));
    // Without --with the command finds the earlier month itself; the new account number in its
    // output shows that it did.
    QVERIFY(f.cli({u"compare"_s, u"--site"_s, u"3"_s, u"--ym"_s, u"140309"_s}).out.contains(u"7654321"_s));
    QCOMPARE(f.cli({u"compare"_s, u"--site"_s, u"2"_s, u"--ym"_s, u"140201"_s}).status, 1);

    // Has to run before the files are touched, so that the failure below can come from nothing but
    // the two changes.
    QCOMPARE(f.cli({u"verify"_s}).status, 0);
    QFile changed(bankFile);
    QVERIFY(changed.open(QIODevice::Append));
    // One byte more changes the hash but not the path, so this file is reported as changed, and
    // the header removed next as missing. The count of two lines shows that intact files are not
    // listed.
    changed.write("x");
    changed.close();
    QVERIFY(QFile::remove(f.out.filePath(u"140309/dskkar00.dbf"_s)));
    const CliRun verify = f.cli({u"verify"_s});
    QCOMPARE(verify.status, 1);
    QVERIFY2(verify.out.contains(u"changed\t"_s + QFileInfo(bankFile).absoluteFilePath()), qPrintable(verify.out));
    QVERIFY(verify.out.contains(u"missing\t"_s));
    QCOMPARE(verify.out.trimmed().split(u'\n').size(), 2);
    // Workshop 2's month 1403/08 alone is untouched.
    QCOMPARE(f.cli({u"verify"_s, u"--site"_s, u"2"_s, u"--ym"_s, u"140308"_s}).status, 0);
}

void TestOutputHistory::failureToRecordIsAWarning()
{
    Fixture f;
    QSqlQuery q(f.dm().UniConnection1());
    // The rows table goes first, since its history_id refers to output_history. With both gone
    // nothing can be recorded, while the list itself can still be written.
    TDM::run(q, u"DROP TABLE output_history_rows"_s);
    TDM::run(q, u"DROP TABLE output_history"_s);
    // The helper ends the program when generate gives false, so coming back from it shows that a
    // failure to record does not fail the list.
    f.insurance(u"140308"_s, TestFolder::testData(u"insurance/payroll.xlsx"_s), 7);
    QVERIFY(QFile::exists(f.out.filePath(u"140308/dskwor00.dbf"_s)));
    QVERIFY(QFile::exists(f.out.filePath(u"140308/dskkar00.dbf"_s)));
    QCOMPARE(f.dialogs.shown.last().kind, TMsgDlgType::mtWarning);
    QVERIFY(f.dialogs.lastText().contains(u"در سابقه ثبت نشد"_s));
}

void TestOutputHistory::comparison_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QList<OutputEmployee>>("before");
    QTest::addColumn<QList<OutputEmployee>>("now");
    QTest::addColumn<QStringList>("titles"); // the groups found, in order

    const QList<OutputEmployee> base{employee(u"1"_s, 31, 10000000, u"11"_s), employee(u"2"_s, 31, 8000000, u"22"_s)};
    QTest::newRow("same") << outputkind::insurance << base << base << QStringList{};
    // 10000000 to 13000000 is exactly 30 percent, and a note needs more than that. The new row
    // also lacks the account 11 of base, which an insurance comparison passes over.
    QTest::newRow("raise of 30% is no note")
        << outputkind::insurance << base << QList<OutputEmployee>{employee(u"1"_s, 31, 13000000), base.at(1)}
        << QStringList{};
    // 6900000 is 31 percent below 10000000, so a cut counts just as a rise does.
    QTest::newRow("cut by more than 30%")
        << outputkind::insurance << base << QList<OutputEmployee>{employee(u"1"_s, 31, 6900000), base.at(1)}
        << QStringList{u"تغيير بيش از 30 درصد"_s};
    // The wage is the same; 25 days in place of 31 make the note.
    QTest::newRow("full month no longer full")
        << outputkind::insurance << base << QList<OutputEmployee>{employee(u"1"_s, 25, 10000000), base.at(1)}
        << QStringList{u"روزهاي کارکرد"_s};
    // With no insurance number on either side the rows are paired by national code, which leaves
    // the account, 22 and then 23, as the one difference.
    OutputEmployee byCode = employee(QString(), 31, 8000000, u"22"_s);
    byCode.national_code = u"0012345678"_s;
    OutputEmployee byCodeMoved = byCode;
    byCodeMoved.account = u"23"_s;
    QTest::newRow("bank: account changed, by national code")
        << outputkind::bank << QList<OutputEmployee>{byCode} << QList<OutputEmployee>{byCodeMoved}
        << QStringList{u"شماره حساب"_s};
    // The same digits in Persian form, with a blank after the code and one before the account.
    // Both must be evened out before rows are paired and accounts compared, or this would read as
    // one employee gone and one new.
    OutputEmployee retyped = byCode;
    retyped.national_code = u"\u06F0\u06F0\u06F1\u06F2\u06F3\u06F4\u06F5\u06F6\u06F7\u06F8 "_s;
    retyped.account = u" \u06F2\u06F2"_s;
    QTest::newRow("bank: the same code and account in Persian digits")
        << outputkind::bank << QList<OutputEmployee>{byCode} << QList<OutputEmployee>{retyped} << QStringList{};
    // Number 2 is gone and number 3 is new at the same wage; those gone are listed first.
    QTest::newRow("gone and new") << outputkind::insurance << base
                                  << QList<OutputEmployee>{base.at(0), employee(u"3"_s, 31, 8000000)}
                                  << QStringList{u"کارکنان ماه"_s, u"کارکنان جديد"_s};
}

void TestOutputHistory::comparison()
{
    QFETCH(QString, kind);
    QFETCH(QList<OutputEmployee>, before);
    QFETCH(QList<OutputEmployee>, now);
    QFETCH(QStringList, titles);
    const MonthComparison c =
        MonthComparison::of(EmployeeRows(before), EmployeeRows(now), kind, u"140306"_s, u"140307"_s);
    // Comes before the loop, so a surplus group is caught and the index stays in range.
    QCOMPARE(c.groups.size(), titles.size());
    for (int i = 0; i < titles.size(); ++i)
        QVERIFY2(c.groups.at(i).title.startsWith(titles.at(i)), qPrintable(c.groups.at(i).title));
}

void TestOutputHistory::boardCells()
{
    Fixture f;
    HistoryStore store(f.dm());
    // One record is changed step by step and inserted three times. What is not set again carries
    // over, so the bank and paylist records also bear the insurable amount of 134500000.
    OutputRecord r;
    r.site_code = 2;
    r.ym = u"140308"_s;
    r.kind = outputkind::insurance;
    r.path = u"/x/dskwor00.dbf"_s;
    r.sha256 = u"0"_s;
    r.written_at = u"2025-01-01T00:00:00Z"_s;
    r.employees = 4;
    r.insurable = 134500000;
    store.insert(r, {});
    r.kind = outputkind::bank;
    r.bank_name = u"رفاه"_s;
    r.total = 5500000;
    // The id is kept because setStates marks records by id; here it marks the bank file as
    // changed.
    const qint64 bankId = store.insert(r, {});
    r.kind = outputkind::paylist;
    r.ym = u"140309"_s;
    store.insert(r, {});
    store.setStates({{bankId, u"changed"_s}});

    MonthBoard board;
    // Six months counted back from 140401 across the turn of the year: 140401 follows 140312, and
    // the first is 140308.
    board.load(f.dm(), MonthBoard::monthsEnding(u"140401"_s, 6));
    QCOMPARE(board.months, (QStringList{u"140308"_s, u"140309"_s, u"140310"_s, u"140311"_s, u"140312"_s, u"140401"_s}));
    // Without a match find_if gives cend and the difference equals the number of sites, which the
    // check below catches before the index is used.
    const int site =
        int(std::find_if(board.sites.cbegin(), board.sites.cend(), [](const auto &s) { return s.code == 2; }) -
            board.sites.cbegin());
    QVERIFY(site < board.sites.size());
    const MonthBoard::Cell *aban = board.cell(site, 0);
    QVERIFY(aban);
    // One cell gathers the files of its month. The mark stands behind the bank file, the one whose
    // state was set, and that single file is enough for changed() to hold.
    QCOMPARE(aban->text(), u"بيمه ، بانک !"_s);
    QVERIFY(aban->changed());
    QVERIFY(aban->toolTip().contains(u"134,500,000"_s));
    QVERIFY(aban->toolTip().contains(u"رفاه"_s));
    QCOMPARE(board.cell(site, 1)->text(), u"حقوق"_s);
    // A month without files has no cell but a null pointer, so a caller has to check before using
    // it.
    QVERIFY(!board.cell(site, 2));

    const QList<MonthBoard::Point> chart = MonthBoard::chart(f.dm(), 2);
    // One point, although three records bear an insurable amount: the bank and paylist records do
    // not count for the chart.
    QCOMPARE(chart.size(), 1);
    QCOMPARE(chart.first().insurable, 134500000);
}

// The employee rows come back from the record as they went in: Persian and
// Iran System names, a character outside the basic plane, large amounts; a tab
// or line break inside a value becomes a blank. A damaged block gives no rows.
void TestOutputHistory::rowsKeptWhole()
{
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so it comes back whole only if
    // amounts pass as integers. The second row has no insurance number and carries the separator
    // inside its name; the third has negative amounts.
    const QList<OutputEmployee> rows{
        {u"12345678"_s, u"0012345678"_s, u"علي رضايي"_s, 31, 150000000, 150000000, u"1234567890"_s, 9007199254740993},
        {{}, u"0087654321"_s, QString::fromLatin1("\x91\xfe\xa4") + nameSeparator + u"b"_s, 0, 0, 0, {}, 0},
        {u"1"_s, {}, u"x\U0001F600y"_s, -1, -2, -3, u"12\t34\n"_s, -4},
    };
    const EmployeeRows packed(rows);
    const QByteArray block = HistoryStore::packRows(packed);
    // The block is what qCompress would give: an earlier version reads it too.
    QCOMPARE(qUncompress(block), packed.lines().toByteArray());
    const QList<OutputEmployee> back = HistoryStore::unpackRows(block).toList();
    // Going on after a failure could index past the end of a shorter list.
    if (!sameRows(back, rows))
        return;
    // Amount and account are left out by sameRows, so they are checked here.
    for (qsizetype i = 0; i < rows.size(); ++i)
        QCOMPARE(back[i].amount, rows[i].amount);
    QCOMPARE(back[0].account, rows[0].account);
    // The tab and the line break each turn into one blank, and the last one is kept, not trimmed.
    QCOMPARE(back[2].account, u"12 34 "_s);
    // Half a block gives an empty list, not the rows that might still be read from it.
    QVERIFY(HistoryStore::unpackRows(block.first(block.size() / 2)).isEmpty());
    QVERIFY(HistoryStore::unpackRows(QByteArray("\0\0\0\x10garbage")).isEmpty());
}

// The list's rows are recorded from the records as the writer posts them:
// they are what a read of the written file gives (Iran System names, amounts
// rounded as stored), and the pair is recorded whole.
void TestOutputHistory::rowsAreTheFileAsWritten()
{
    Fixture f;
    f.insurance(u"140308"_s, TestFolder::testData(u"insurance/payroll.xlsx"_s), 7);
    HistoryStore store(f.dm());
    const auto worker = store.latest(2, outputkind::insurance, u"140308"_s);
    QVERIFY(worker && store.latest(2, outputkind::insuranceHeader, u"140308"_s));
    const QList<OutputEmployee> recorded = store.employees(worker->id);
    // The second way to the same rows: the path on record leads to the written file, which is read
    // afresh.
    const QList<OutputEmployee> read = OutputHistory::insuranceEmployees(worker->path).toList();
    QCOMPARE(recorded.size(), 4);
    if (!sameRows(recorded, read))
        return;
    // Two equal but empty names would pass the comparison too, so the first must hold the
    // separator and at least two more characters.
    QVERIFY(recorded[0].name.contains(nameSeparator) && recorded[0].name.size() > 2);
}

// A month whose rows an earlier version stored (this block, as it lies in an
// office's payroll.db) is read back whole and compared with a list of today:
// Iran System names, a row known by its national code typed in Persian
// digits now, one employee gone and one wage raised by half.
void TestOutputHistory::rowsRecordedByEarlierVersions()
{
    TestFolder folder;
    folder.connect();
    HistoryStore store(folder.dm());
    OutputRecord r;
    r.site_code = 2;
    r.kind = outputkind::insurance;
    r.ym = u"140307"_s;
    r.path = u"/office/140307/dskwor00.dbf"_s;
    r.written_at = u"2024-10-01T08:00:00Z"_s;
    r.sha256 = u"ab"_s;
    // Inserted without employees, so that the block below can be stored under this id by plain SQL
    // and today's packRows has no part in it.
    const qint64 earlier = store.insert(r);
    QSqlQuery q(folder.dm().UniConnection1());
    TDM::run(
        q, u"INSERT INTO output_history_rows (history_id, rows) VALUES (:id, :rows)"_s,
        {{u"id"_s, earlier},
         {u"rows"_s, QByteArray::fromHex("00000084780133343236313533b7e034303084310f4d3cbc4f3e89d3d890d3d00002100c4"
                                         "e032e0b733353136323434ece1b3b6fb6dcec0229b480aa83d1406508130d382b388d0d"
                                         "384da16a6034c83e90c15c00a8a81b84")}});
    // What the block must give. The first name's literal is split before the b because b is a hex
    // digit and would otherwise be drawn into the escape.
    const QList<OutputEmployee> stored{
        {u"12345678"_s,
         u"0012345678"_s,
         QString::fromLatin1("\x91\xfe\x1f"
                             "b"),
         31,
         10000000,
         10000000,
         {},
         0},
        {u"87654321"_s, {}, u"علي"_s, 31, 8000000, 8000000, {}, 0},
        {{}, u"0012345670"_s, u"x"_s, 30, 5000000, 5000000, u"1234"_s, 100},
    };
    const QList<OutputEmployee> back = store.employees(earlier);
    if (!sameRows(back, stored))
        return;
    QCOMPARE(back.at(2).account, u"1234"_s);
    QCOMPARE(back.at(2).amount, 100);

    // The second employee is left out, the first wage goes from 10000000 to 15000000, and the
    // third row keeps its code in Persian digits. That makes two groups; if the codes were not
    // matched, the third row would turn up as new.
    QList<OutputEmployee> now{stored.at(0), stored.at(2)};
    now[0].monthly_wage = now[0].insurable = 15000000;
    now[1].national_code = u"\u06F0\u06F0\u06F1\u06F2\u06F3\u06F4\u06F5\u06F6\u06F7\u06F0"_s;
    r.ym = u"140308"_s;
    r.path = u"/office/140308/dskwor00.dbf"_s;
    store.insert(r, EmployeeRows(now));
    // No earlier month is named, so compare has to find 140307 itself.
    const auto c = OutputHistory(folder.dm()).compare(2, outputkind::insurance, u"140308"_s);
    QVERIFY(c);
    QCOMPARE(c->groups.size(), 2);
    QVERIFY(c->groups.at(0).title.startsWith(u"کارکنان ماه 1403/07"_s));
    // value(0) gives an empty string for a group without lines, so the check fails instead of
    // reading out of range.
    QVERIFY(c->groups.at(0).first.value(0).startsWith(u"87654321"_s));
    QVERIFY(c->groups.at(1).title.startsWith(u"تغيير بيش از 30 درصد"_s));
    const QString raised = c->groups.at(1).first.value(0);
    QVERIFY2(raised.startsWith(u"12345678 "_s) && raised.endsWith(u" : 10000000 → 15000000"_s), qPrintable(raised));
}

// An insurance record's amounts as the record keeps them: whole rials, digits
// kept as they stand, anything else read as a number and rounded.
void TestOutputHistory::insuranceAmounts_data()
{
    // The length of the text becomes the width of the field in the test, so the rows may differ in
    // width. A blank amount counts as 0, and a half rounds up: 12345678.50 is kept as 12345679.
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<qint64>("kept");
    QTest::newRow("digits") << QByteArray("  150000000") << qint64(150000000);
    QTest::newRow("zero") << QByteArray("          0") << qint64(0);
    QTest::newRow("leading zeros") << QByteArray("00000000031") << qint64(31);
    QTest::newRow("fraction rounded") << QByteArray("12345678.50") << qint64(12345679);
    // Past fifteen digits the value is the one a double holds, as it always was.
    QTest::newRow("sixteen digits") << QByteArray("9007199254740993") << qint64(9007199254740992);
    QTest::newRow("blank") << QByteArray("           ") << qint64(0);
    QTest::newRow("negative") << QByteArray("     -25.40") << qint64(-25);
}

void TestOutputHistory::insuranceAmounts()
{
    QFETCH(QByteArray, field);
    QFETCH(qint64, kept);
    const InsuranceRows layout({{"DSW_ID1", 8}, {"DSW_MAH", int(field.size())}});
    EmployeeRows rows;
    // The record is a blank deletion flag, 8 digits of insurance number and then the amount. The
    // temporary array lives until the end of this statement, so append must take what it needs
    // during the call.
    layout.append(QByteArray(" 12345678" + field).constData(), rows);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.at(0).insurance_no, u"12345678"_s);
    QCOMPARE(rows.at(0).monthly_wage, kept);
    // The packed row keeps the amount as plain digits, without the field's padding or leading
    // zeros.
    QCOMPARE(rows.value(0, EmployeeRows::MonthlyWage), QByteArray::number(kept));
}

void TestOutputHistory::upgradeAddsTheRecordOnce()
{
    TestFolder folder;
    folder.connect();
    QSqlQuery q(folder.dm().UniConnection1());
    TDM::run(q, u"DROP TABLE output_history_rows"_s);
    TDM::run(q, u"DROP TABLE output_history"_s);
    QVERIFY(upgrade_schema(folder.dm()).contains(u"output_history: record of written files added"_s));
    // A second run finds the tables in place and reports nothing about them.
    QVERIFY(upgrade_schema(folder.dm()).filter(u"output_history"_s).isEmpty());
    // count(*) gives one row even for an empty table, so next() succeeds once the rows table
    // exists; the message above names output_history alone.
    TDM::run(q, u"SELECT count(*) FROM output_history_rows"_s);
    QVERIFY(q.next());
}

QTEST_GUILESS_MAIN(TestOutputHistory)
#include "tst_outputhistory.moc"
