// payroll-cli bank-file and bank-types through the real binary, over the
// workbook of tests/data/bank made by openpyxl.

#include "bankfixture.h"
#include "scripteddialogs.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "clirun.h"

namespace {

using Run = CliRun;

Run cli(const QStringList &args)
{
    return runCli(args);
}

// A program folder with workshops 3 and 4, closed for the child processes.
struct CliFolder {
    TestFolder folder;
    CliFolder(const QString &extraSql = QString())
    {
        folder.connect();
        addBankWorkshops(folder.dm());
        if (!extraSql.isEmpty()) {
            QSqlQuery q(folder.dm().UniConnection1());
            TDM::run(q, extraSql);
        }
        folder.dm().disconnectDatabase();
    }
    QStringList bankFile(const QStringList &more) const
    {
        return QStringList{u"--program-folder"_s, folder.path(), u"bank-file"_s} + more;
    }
};

} // namespace

class TestBankCli : public QObject {
    Q_OBJECT

private slots:
    void bankTypes();
    void fileOfTwoWorkshops();
    void overwriteNeedsYes();
    void refusedRunsWriteNothing();
    void outFolderTakesTheProposedName();
    void bankCheck();
};

void TestBankCli::bankTypes()
{
    const Run r = cli({u"bank-types"_s});
    QCOMPARE(r.status, 0);
    const QStringList lines = r.out.trimmed().split(u'\n');
    QCOMPARE(lines.size(), 14);
    QCOMPARE(lines.at(0), u"bank_type\tbank_fields\tseries"_s);
    QVERIFY(lines.contains(u"saderat\tbranch,code_daste,bank_file_seri\tyes"_s));
    QVERIFY(lines.contains(u"eghtesade_novin\tac_no\tno"_s));
}

void TestBankCli::fileOfTwoWorkshops()
{
    CliFolder f;
    QTemporaryDir dest;
    const QString out = dest.filePath(u"tejarat.txt"_s);
    const Run r =
        cli(f.bankFile({u"--site"_s, u"4,3"_s, u"--bank"_s, u"11"_s, u"--out"_s, out, u"--date"_s, u"۱۴۰۳/۱۱/۲۹"_s}));
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, out + u"\t4\t8500000\nread back: 4 payments, total 8500000\n"_s);
    QVERIFY(r.err.contains(u"با موفقيت خاتمه يافت"_s));
    QVERIFY(r.err.contains(u"کارگاه 3 رديف 3"_s));
    QCOMPARE(bytesOf(out), QByteArray("00000000000000008500000031129\r\n"
                                      "00012345670000002500000031129\r\n"
                                      "00000007770000003000000031129\r\n"
                                      "00000040010000001000000031129\r\n"
                                      "00000040020000002000000031129\r\n"));
}

void TestBankCli::overwriteNeedsYes()
{
    CliFolder f;
    QTemporaryDir dest;
    const QString out = dest.filePath(u"mellat.txt"_s);
    {
        QFile file(out);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    const QStringList args{u"--site"_s, u"3"_s, u"--bank"_s, u"8"_s, u"--out"_s, out};
    QCOMPARE(cli(f.bankFile(args)).status, 1);
    QCOMPARE(bytesOf(out), QByteArray("old"));
    QCOMPARE(cli(QStringList{u"--yes"_s} + f.bankFile(args)).status, 0);
    QVERIFY(bytesOf(out).startsWith("0000000002000000005500000\r\n"));
}

// A fraction of a rial, a series too wide for its field, an unknown workshop:
// exit 1, the reason on standard error, no file.
void TestBankCli::refusedRunsWriteNothing()
{
    CliFolder f(u"update bank set branch = '1234' where bank_id = 3"_s);
    QTemporaryDir dest;
    const QString out = dest.filePath(u"bank.txt"_s);

    CliFolder rows(u"update site set start_no = 10, end_no = 13 where site_code = 3"_s);
    Run r = cli(rows.bankFile({u"--site"_s, u"3"_s, u"--bank"_s, u"8"_s, u"--out"_s, out}));
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(u"کارگاه 3 ، رديف 10"_s), qPrintable(r.err));
    QVERIFY(r.err.contains(u"کارگاه 3 ، رديف 11"_s));

    r = cli(f.bankFile({u"--site"_s, u"3"_s, u"--bank"_s, u"3"_s, u"--series"_s, u"100"_s, u"--out"_s, out}));
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(u"سري فايل بيش از 2 حرف است"_s), qPrintable(r.err));

    CliFolder unpaid(u"update site set start_no = 3, end_no = 4 where site_code = 3"_s); // zero and negative
    r = cli(unpaid.bankFile({u"--site"_s, u"3"_s, u"--bank"_s, u"4"_s, u"--out"_s, out}));
    QCOMPARE(r.status, 1);
    QVERIFY(r.err.contains(u"هيچ کارمندي خالص پرداختي بيش از صفر ندارد"_s));

    r = cli(f.bankFile({u"--site"_s, u"3"_s, u"--bank"_s, u"2"_s, u"--out"_s, out})); // melli without its codes
    QCOMPARE(r.status, 1);
    QVERIFY(r.err.contains(u"بايد کد شعبه ثبت شود"_s));

    r = cli(f.bankFile({u"--site"_s, u"3,9"_s, u"--bank"_s, u"8"_s, u"--out"_s, out}));
    QCOMPARE(r.status, 1);
    QVERIFY(r.err.contains(u"کد کارگاه وجود ندارد"_s));
    QVERIFY(!QFile::exists(out));
}

// --out FOLDER: the bank's proposed name, in ASCII digits, inside that folder.
void TestBankCli::outFolderTakesTheProposedName()
{
    CliFolder f(u"update bank set branch = '۱۲۳', code_daste = '٤٥' where bank_id = 1"_s);
    QTemporaryDir dest;
    const Run r =
        cli(f.bankFile({u"--site"_s, u"3"_s, u"--bank"_s, u"1"_s, u"--series"_s, u"7"_s, u"--out"_s, dest.path()}));
    QCOMPARE(r.status, 0);
    const QString written = dest.filePath(u"01230045.007"_s);
    QVERIFY2(r.out.startsWith(written + u"\t"_s), qPrintable(r.out + r.err));
    QVERIFY(bytesOf(written).startsWith("012300450007"));

    // A bank that proposes no name is told to name the file, not that the
    // folder has no extension.
    const Run unnamed = cli(f.bankFile({u"--site"_s, u"3"_s, u"--bank"_s, u"8"_s, u"--out"_s, dest.path()}));
    QCOMPARE(unnamed.status, 1);
    QVERIFY2(unnamed.err.contains(u"نام فايل را همراه پوشه وارد کنيد"_s), qPrintable(unnamed.err));
    QCOMPARE(QDir(dest.path()).entryList(QDir::Files), QStringList{u"01230045.007"_s});
}

// Consistent: exit 0 with the figures; a tampered amount: 1 and the lines at
// fault; a usage mistake: 2.
void TestBankCli::bankCheck()
{
    CliFolder f;
    QTemporaryDir dest;
    const QString out = dest.filePath(u"mellat.txt"_s);
    QCOMPARE(cli(f.bankFile({u"--site"_s, u"3"_s, u"--bank"_s, u"8"_s, u"--out"_s, out})).status, 0);
    const QStringList check{u"--program-folder"_s, f.folder.path(), u"bank-check"_s, out, u"--bank"_s, u"8"_s};
    Run r = cli(check);
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, u"payments\t2\ntotal\t5500000\nheader payments\t2\nheader total\t5500000\n"_s);

    QByteArray bytes = bytesOf(out);
    bytes[27 + 20] = '9';      // an amount of the first row
    bytes.insert(27 + 5, 'x'); // a letter in its account, which makes the line one longer
    QFile file(out);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    r = cli(check);
    QCOMPARE(r.status, 1);
    QVERIFY2(r.out.contains(u"سطر 2"_s), qPrintable(r.out));

    QCOMPARE(cli({u"--program-folder"_s, f.folder.path(), u"bank-check"_s, out}).status, 2);
    QCOMPARE(cli({u"--program-folder"_s, f.folder.path(), u"bank-check"_s, out, u"--bank"_s, u"99"_s}).status, 2);
}

QTEST_GUILESS_MAIN(TestBankCli)
#include "tst_bankcli.moc"
