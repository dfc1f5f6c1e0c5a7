// payroll-cli bank-file for melli and mehr, and export-dbf, through the real
// binary; what they write is read back by dbfread, openpyxl, xlrd and msoffcrypto-tool.

#include "bankfixture.h"
#include "clirun.h"
#include "pythonrun.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The folder option goes ahead of the command name, and of --yes where args starts with it.
QStringList withFolder(const TestFolder &folder, const QStringList &args)
{
    return QStringList{u"--program-folder"_s, folder.path()} + args;
}

// Returns the path even when the file could not be opened, so a failure shows only in the caller's
// later checks. The bytes are flushed when f goes out of scope, before the tool is started.
QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

} // namespace

// The tests share one program folder and run in the order they are declared. What one stores stays
// for the next: mehr() leaves an account on bank 13, and exportDbf() counts on being the only test
// that records an export.
class TestWorkbookFilesCli : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_folder.connect();
        addBankWorkshops(m_folder.dm());
        QSqlQuery q(m_folder.dm().UniConnection1());
        // melli() finds the branch 4512 again in the BRNO field of its file.
        TDM::run(q, u"update bank set branch = '4512', sarparasti_code = '31', fasl = '12', codamal = '7' "
                    u"where bank_id = 2"_s);
        m_folder.dm().disconnectDatabase();
    }

    void melli()
    {
        QTemporaryDir dest;
        const QString out = dest.filePath(u"BMIPYROL-1403.DBF"_s);
        const CliRun r = runCli(withFolder(m_folder, {u"bank-file"_s, u"--site"_s, u"3"_s, u"--bank"_s, u"2"_s,
                                                      u"--out"_s, out, u"--date"_s, u"1403/11/29"_s}));
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QVERIFY(r.out.startsWith(out + u"\t"_s));
        const PythonRun got = runPython(u"dbase/readback.py"_s, {out});
        QVERIFY2(got.status == 0, got.err.constData());
        const QJsonArray records = got.json()[u"records"_s].toArray();
        // The second tab-separated field of the output is the number of records written.
        QCOMPARE(records.size(), r.out.section(u'\t', 1, 1).toInt());
        // The reader gives field bytes as hex. The date 1403/11/29 is stored without its century
        // as 031129, which reads back as 303331313239.
        QCOMPARE(records[0].toObject()[u"LDATE"_s].toString(), QString::fromLatin1(QByteArray("031129").toHex()));
        QCOMPARE(records[0].toObject()[u"BRNO"_s].toString(), QString::fromLatin1(QByteArray("4512").toHex()));
    }

    // The password from --password-file protects the workbook; without the
    // company account the old file stays as it was.
    void mehr()
    {
        QTemporaryDir dest;
        const QString out = writeFile(dest.filePath(u"mehr_bank.xls"_s), "old");
        // --yes answers the question about replacing the file, so the missing account is what
        // stops the first run.
        const QStringList args{u"--yes"_s, u"bank-file"_s, u"--site"_s, u"3"_s, u"--bank"_s, u"13"_s, u"--out"_s, out};
        CliRun r = runCli(withFolder(m_folder, args));
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.contains(u"بايد حساب شرکت وارد شود"_s));
        QFile old(out);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));

        // The line end is not part of the password, but the space is.
        const QString passwordFile = writeFile(dest.filePath(u"pw.txt"_s), "Mehr 1403\n");
        r = runCli(withFolder(m_folder, {u"bank"_s, u"set"_s, u"13"_s, u"--account"_s, u"0210987654001"_s}));
        QVERIFY2(r.status == 0, qPrintable(r.err));
        r = runCli(withFolder(m_folder, args + QStringList{u"--password-file"_s, passwordFile}));
        QVERIFY2(r.status == 0, qPrintable(r.err));
        // Half the password must not open the workbook, which shows that the first line was not
        // cut at its space.
        QCOMPARE(readWorkbookBack(out, u"Mehr"_s).status, 3);
        const PythonRun got = readWorkbookBack(out, u"Mehr 1403"_s);
        QVERIFY2(got.status == 0, got.err.constData());
        const QJsonArray first = got.json()[u"cells"_s].toArray()[0].toArray();
        QCOMPARE(first[3].toString(), u"N"_s);
        QCOMPARE(got.json()[u"cells"_s].toArray()[2].toArray()[3].toString(), u"0210987654001"_s);
    }

    // An insurance file pair made by the tool, exported with the viewer's titles and decoding.
    void exportDbf()
    {
        QTemporaryDir dest;
        const QString pair = dest.filePath(u"pair"_s);
        CliRun r = runCli(withFolder(m_folder, {u"--yes"_s, u"insurance"_s, u"--site"_s, u"1"_s, u"--dest"_s, pair}));
        QVERIFY2(r.status == 0, qPrintable(r.err));
        // Folder x does not exist yet, and .txt is kept: the result is list.txt.xlsx.
        const QString out = dest.filePath(u"x/list.txt"_s);
        r = runCli(withFolder(
            m_folder, {u"export-dbf"_s, pair + u"/dskwor00.dbf"_s, u"--out"_s, out, u"--titles"_s, u"insurance"_s}));
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(r.out.trimmed(), out + u".xlsx"_s);
        const PythonRun book = readWorkbookBack(out + u".xlsx"_s);
        QVERIFY2(book.status == 0, book.err.constData());
        QCOMPARE(book.json()[u"sheets"_s].toArray(), QJsonArray{u"فایل بیمه"_s});
        const PythonRun table = runPython(u"dbase/readback.py"_s, {pair + u"/dskwor00.dbf"_s});
        const QJsonObject record = table.json()[u"records"_s].toArray()[0].toObject();
        // The expected name is made by the tool's own dostowin command, from the raw bytes of the
        // first record, one argument a byte.
        QStringList hexBytes;
        const QByteArray raw = QByteArray::fromHex(record[u"DSW_FNAME"_s].toString().toLatin1());
        for (char c : raw)
            hexBytes << QString::fromLatin1(QByteArray(1, c).toHex());
        const QString decoded = runCli(QStringList{u"dostowin"_s} + hexBytes).out.trimmed();
        QVERIFY(!decoded.isEmpty());
        // Row 2 holds the titles and row 3 the first record. Both flags stay set once a matching
        // cell is seen, whatever its column.
        bool titled = false, found = false;
        for (const QJsonValue &v : book.json()[u"cells"_s].toArray()) {
            const QJsonArray c = v.toArray();
            titled = titled || (c[0].toInt() == 2 && c[3].toString() == u"شماره کارگاه"_s);
            found = found || (c[0].toInt() == 3 && c[3].toString() == decoded);
        }
        QVERIFY(titled);
        QVERIFY(found);

        // On record as an export, with the workbook's own hash, and the
        // workshop, month, employees and insurable total of the pair's header.
        QFile written(out + u".xlsx"_s);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QString hash =
            QString::fromLatin1(QCryptographicHash::hash(written.readAll(), QCryptographicHash::Sha256).toHex());
        // Gives the entries of one kind as lines; the list is empty when nothing is on record.
        auto history = [this](const QString &kind) {
            const CliRun h = runCli(withFolder(m_folder, {u"history"_s, u"--kind"_s, kind}));
            return h.out.trimmed().split(u'\n').mid(1); // after the header line
        };
        const QStringList exports = history(u"export"_s), lists = history(u"insurance"_s);
        QCOMPARE(exports.size(), 1);
        // Checked first because last() needs a list with at least one entry.
        QVERIFY(!lists.isEmpty());
        // time, workshop, ym, kind, bank, employees, total, sha256, path
        const QStringList e = exports.first().split(u'\t'), list = lists.last().split(u'\t');
        QCOMPARE(e.at(8), out + u".xlsx"_s);
        QCOMPARE(e.at(7), hash);
        QCOMPARE(e.at(3), u"export"_s);
        QCOMPARE(e.mid(1, 2), list.mid(1, 2)); // workshop 1 and its month
        QCOMPARE(e.mid(5, 2), list.mid(5, 2)); // employees and insurable total

        // The name already ends in .xlsx and is taken as it stands. A second suffix would lead to
        // a new file and the run would succeed.
        r = runCli(withFolder(m_folder, {u"export-dbf"_s, pair + u"/dskwor00.dbf"_s, u"--out"_s, out + u".xlsx"_s}));
        QCOMPARE(r.status, 1); // the file exists and nobody said Yes
    }

private:
    TestFolder m_folder;
};

QTEST_GUILESS_MAIN(TestWorkbookFilesCli)
#include "tst_workbookfilescli.moc"
