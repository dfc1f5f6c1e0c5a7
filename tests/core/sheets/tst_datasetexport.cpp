// The dataset export: the number formats by the fraction rule, the extension
// rule, the titles and the decoded fields, the questions, all read back by openpyxl.

#include "base/apperror.h"
#include "data/dataset.h"
#include "data/querydataset.h"
#include "persian/stom.h"
#include "pythonrun.h"
#include "scripteddialogs.h"
#include "sheets/datasetexport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include "filesizelimit.h"

#include <cerrno>
#include <cstring>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

// Each record in the tests must give its values in this order. The names are in capitals, while
// some tests pass them in small letters.
QList<DataField> fields()
{
    return {{u"DSW_FNAME"_s, DataField::Type::Text},
            {u"DSW_DD"_s, DataField::Type::Integer},
            {u"DSW_MAH"_s, DataField::Type::Float},
            {u"DSW_IDATE"_s, DataField::Type::Other},
            {u"NOTE"_s, DataField::Type::Text}};
}

// A name in the Iran System code page, as the dBase layer hands it over.
QString dosText()
{
    return TStoM::wintodos(u"علي رضا"_s);
}

// A cell is an array: row at 0, column at 1, value at 3, font name at 4, font size at 5, number
// format at 6. Empty cells are missing from the list, so an index into the result is a column
// number only if nothing before it in the row is empty.
QJsonArray rowOf(const QJsonObject &book, int row)
{
    QJsonArray out;
    for (const QJsonValue &c : book[u"cells"_s].toArray()) {
        if (c.toArray()[0].toInt() == row)
            out.append(c);
    }
    return out;
}

} // namespace

class TestDataSetExport : public QObject {
    Q_OBJECT

private slots:
    // The number of decimals follows the fraction as the double holds it. 12.5 and 3.25 are exact
    // in binary and get one and two places; three places are the most, so 1.2345 is shown
    // shortened.
    void numberFormats_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("format");
        QTest::newRow("7") << 7.0 << u"#,##0"_s;
        QTest::newRow("12.5") << 12.5 << u"#,##0.0"_s;
        QTest::newRow("3.25") << 3.25 << u"#,##0.00"_s;
        QTest::newRow("1.2345") << 1.2345 << u"#,##0.000"_s;
        // 12.1 has no exact binary form, so it gets the full three places although it is typed
        // with one.
        QTest::newRow("12.1, a long binary fraction") << 12.1 << u"#,##0.000"_s;
        QTest::newRow("half a millionth is whole") << 5.0000005 << u"#,##0"_s;
    }
    void numberFormats()
    {
        QFETCH(double, value);
        QFETCH(QString, format);
        QCOMPARE(datasetexport::numberFormat(value), format);
    }

    // A foreign extension is kept and .xlsx is added after it, so that list.txt becomes
    // list.txt.xlsx. Capitals count as a known extension, and in a.b.xlsx it is the last part that
    // decides.
    void extensions_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("saved");
        QTest::newRow("txt") << u"/d/list.txt"_s << u"/d/list.txt.xlsx"_s;
        QTest::newRow("XLS kept") << u"/d/LIST.XLS"_s << u"/d/LIST.XLS"_s;
        QTest::newRow("none") << u"/d/list"_s << u"/d/list.xlsx"_s;
        QTest::newRow("xlsx") << u"/d/a.b.xlsx"_s << u"/d/a.b.xlsx"_s;
    }
    void extensions()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, saved);
        QCOMPARE(datasetexport::withWorkbookExtension(chosen), saved);
    }

    // Into a named folder: no dialog, no question; names, titles, records.
    void recordsWithTitles()
    {
        // No answers are queued here, because an export into a named folder where the file does
        // not yet exist should ask nothing.
        ScriptedDialogs dialogs;
        QTemporaryDir dir;
        MemoryDataSet data(fields(), {{dosText(), qint64(31), 12.5, QVariant(), u"x"_s},
                                      {dosText(), qint64(30), 2500000.0, QVariant(), QString()}});
        // A title is given as field=title, and the field is found whatever its case: dsw_fname
        // matches DSW_FNAME. The list after the titles names the fields whose text is decoded from
        // the DOS code page.
        const QString path =
            ExportDataSet2XLSX(data, u"dskwor00.xlsx"_s, u"فایل بیمه"_s,
                               QStringList{u"dsw_fname=نام"_s, u"DSW_MAH=دستمزد ماه"_s}, {u"dsw_fname"_s}, dir.path());
        QCOMPARE(path, dir.filePath(u"dskwor00.xlsx"_s));
        QVERIFY(dialogs.shown.isEmpty());
        const PythonRun got = readWorkbookBack(path);
        // Checked before the output is parsed, so that a failed Python run shows its own error
        // text and not a puzzling mismatch in the cells.
        QVERIFY2(got.status == 0, got.err.constData());
        const QJsonObject book = got.json();
        QCOMPARE(book[u"sheets"_s].toArray(), QJsonArray{u"فایل بیمه"_s});
        QVERIFY(book[u"rtl"_s].toBool());
        // The extra parentheses keep the macro from splitting the braced list at its comma.
        QCOMPARE(book[u"frozen"_s].toArray(), (QJsonArray{1, 0}));
        QCOMPARE(rowOf(book, 1).size(), 5);
        QCOMPARE(rowOf(book, 1)[3].toArray()[3].toString(), u"DSW_IDATE"_s);
        const QJsonArray titles = rowOf(book, 2);
        QCOMPARE(titles.size(), 2); // fields without a title get empty text
        QCOMPARE(titles[0].toArray()[3].toString(), u"نام"_s);
        // Columns count from 0: DSW_MAH, the third field, is column 2, while the field names stand
        // in row 1.
        QCOMPARE(titles[1].toArray()[1].toInt(), 2);
        // With titles given, the records start in row 3, under the names and the titles.
        const QJsonArray first = rowOf(book, 3);
        QCOMPARE(first.size(), 4); // the date stays empty
        QCOMPARE(first[0].toArray()[3].toString(), TStoM::dostowin(dosText()));
        // Without this the comparison above would also pass if the conversion changed nothing and
        // the text had been written undecoded.
        QVERIFY(first[0].toArray()[3].toString() != dosText());
        QCOMPARE(first[1].toArray()[6].toString(), u"#,##0"_s);
        QCOMPARE(first[2].toArray()[3].toDouble(), 12.5);
        QCOMPARE(first[2].toArray()[6].toString(), u"#,##0.0"_s);
        QCOMPARE(first[2].toArray()[4].toString(), u"Tahoma"_s);
        QCOMPARE(first[2].toArray()[5].toDouble(), 10.0);
        // The format belongs to the value, not to the column: 12.5 in the row above has one
        // decimal, while 2500000 in the same field has none.
        QCOMPARE(rowOf(book, 4)[2].toArray()[6].toString(), u"#,##0"_s);
    }

    // A query gives its columns' declared types: text, whole number, real
    // (SQLite keeps dates as text).
    void queryDataSet()
    {
        ScriptedDialogs dialogs;
        QTemporaryDir dir;
        {
            // The inner block ends the data set, the query and the connection object before
            // removeDatabase. Qt warns that a connection is still in use when it is removed while
            // such objects are alive.
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"export"_s);
            // A database in memory lasts as long as its connection, so the table is made, filled
            // and read through this one.
            db.setDatabaseName(u":memory:"_s);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(u"create table t(name text, n integer, amount real, d date)"_s));
            QVERIFY(q.exec(u"insert into t values ('علي', 31, 3.25, '2024-01-01'), (null, null, 7, null)"_s));
            QVERIFY(q.exec(u"select * from t"_s));
            QueryDataSet data(q);
            // Without titles there is no title row, and the records start in row 2 instead of 3.
            const QString path = ExportDataSet2XLSX(data, u"q.xls"_s, u"q"_s, std::nullopt, {}, dir.path());
            const PythonRun got = readWorkbookBack(path);
            QVERIFY2(got.status == 0, got.err.constData());
            const QJsonArray first = rowOf(got.json(), 2), second = rowOf(got.json(), 3);
            QCOMPARE(first.size(), 4);
            QCOMPARE(first[3].toArray()[3].toString(), u"2024-01-01"_s);
            QCOMPARE(first[0].toArray()[3].toString(), u"علي"_s);
            QCOMPARE(first[1].toArray()[6].toString(), u"#,##0"_s);
            QCOMPARE(first[2].toArray()[6].toString(), u"#,##0.00"_s);
            // Of the second record only the amount has a value, so it is cell 0 of this list
            // although it is the third column. Its 7 is shown without decimals even though the
            // column is declared real.
            QCOMPARE(second.size(), 1); // nulls stay empty
            QCOMPARE(second[0].toArray()[6].toString(), u"#,##0"_s);
        }
        QSqlDatabase::removeDatabase(u"export"_s);
    }

    void emptyDataSet()
    {
        ScriptedDialogs dialogs;
        QTemporaryDir dir;
        MemoryDataSet data(fields(), {});
        const QString path = ExportDataSet2XLSX(data, u"e.xls"_s, u"s"_s, std::nullopt, {}, dir.path());
        const PythonRun got = readWorkbookBack(path);
        QVERIFY2(got.status == 0, got.err.constData());
        const QJsonArray cells = got.json()[u"cells"_s].toArray();
        // The row of field names is written even when there are no records: five cells, the last
        // of them still in row 1.
        QCOMPARE(cells.size(), 5);
        QCOMPARE(cells.last().toArray()[0].toInt(), 1);
    }

    // No folder: the save dialog, the extension rule, the overwrite question, the offer to open.
    void dialogsAndQuestions()
    {
        ScriptedDialogs dialogs;
        QTemporaryDir dir;
        MemoryDataSet data(fields(), {{dosText(), qint64(1), 7.0, QVariant(), u"a"_s}});
        dialogs.saveFiles = {dir.filePath(u"list.txt"_s)};
        // The one answer is for the offer to open the file. The saved name does not exist yet, so
        // no overwrite question comes first; saying no still returns the path.
        dialogs.answers = {mrNo};
        QCOMPARE(ExportDataSet2XLSX(data, u"dskwor00.xlsx"_s, u"s"_s, std::nullopt, {}, QString()),
                 dir.filePath(u"list.txt.xlsx"_s));
        QCOMPARE(dialogs.texts(), QStringList{u"ارسال به اکسل انجام شد ، آیا فایل نمایش داده شود؟"_s});
        QVERIFY(dialogs.shown.last().plain);

        QFile existing(dir.filePath(u"LIST.XLS"_s));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("old");
        existing.close();
        // Drops what the first export recorded, so that the list of texts below holds this call's
        // questions alone.
        dialogs.clear();
        dialogs.saveFiles = {existing.fileName()};
        dialogs.answers = {mrNo};
        // Refusing to overwrite ends the export with an empty path. The answer is used up by that
        // question, the file keeps its contents and there is no offer to open it.
        QVERIFY(ExportDataSet2XLSX(data, u"x.xlsx"_s, u"s"_s, std::nullopt, {}, QString()).isEmpty());
        QCOMPARE(dialogs.texts(), QStringList{u"فایل در فولدر انتخاب شده وجود دارد، آیا رونویسی شود؟"_s});
        QFile check(existing.fileName());
        QVERIFY(check.open(QIODevice::ReadOnly));
        QCOMPARE(check.readAll(), QByteArray("old"));
        check.close();

        dialogs.clear();
        dialogs.saveFiles = {existing.fileName()};
        // The answers are used in the order of the questions: yes to overwriting, no to opening.
        dialogs.answers = {mrYes, mrNo};
        QCOMPARE(ExportDataSet2XLSX(data, u"x.xlsx"_s, u"s"_s, std::nullopt, {}, QString()), existing.fileName());
        QVERIFY(check.open(QIODevice::ReadOnly));
        QVERIFY(check.readAll().startsWith("\xD0\xCF\x11\xE0")); // the older format
        // The two files are list.txt.xlsx from the first export and LIST.XLS. Hidden entries are
        // counted too, so a leftover working file or folder would show.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);

        dialogs.clear();
        // With no file queued the dialog counts as cancelled: the path is empty and no question
        // follows.
        dialogs.saveFiles = {};
        QVERIFY(ExportDataSet2XLSX(data, u"x.xlsx"_s, u"s"_s, std::nullopt, {}, QString()).isEmpty());
        QVERIFY(dialogs.shown.isEmpty());
    }

    void fullDiskNamesTheReason_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::newRow("xlsx") << u"list.xlsx"_s << QString();
        QTest::newRow("xlsx with a password") << u"list.xlsx"_s << u"secret"_s;
        QTest::newRow("xls") << u"list.xls"_s << QString();
    }
    // A disk that fills in the middle of the workbook, as a limit on the size
    // of the files this process may write: the message names the chosen file
    // and the system's reason, the old file stays and nothing is left beside it.
    void fullDiskNamesTheReason()
    {
#ifdef Q_OS_UNIX
        QFETCH(QString, name);
        QFETCH(QString, password);
        ScriptedDialogs dialogs;
        // A named folder does away with the save dialog but not with the overwrite question, since
        // the file is already there.
        dialogs.answers = {mrYes}; // replace the old file
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        const QByteArray old("the previous workbook");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(old);
        }
        // Texts that deflate poorly, so that even the packed workbook is past the limit.
        QList<QVariantList> rows;
        // Multiplying by large odd numbers scatters the digits, so neighbouring rows have little
        // in common for the packer to use. 4000 rows take the output well past 16384 bytes.
        for (int i = 0; i < 4000; ++i)
            rows.append({QString::fromLatin1(QByteArray::number(qint64(i) * 2654435761u).toHex()), qint64(i), i * 1.5,
                         QVariant(), QString::number(qint64(i) * 40503 % 99991)});
        MemoryDataSet data(fields(), rows);

        QString message;
        {
            // The limit lives only for this block, so the checks that follow, and whatever the
            // test framework writes, come after its end.
            const FileSizeLimit limit(16384);
            QVERIFY(limit.isSet());
            try {
                ExportDataSet2XLSX(data, name, u"s"_s, std::nullopt, {}, dir.path(), password);
            } catch (const AppError &e) {
                // If the export does not throw, message stays empty and the checks below fail.
                message = e.message();
            }
        }

        QVERIFY2(message.contains(QDir::toNativeSeparators(path)), qPrintable(message));
        // EFBIG is what the system reports for a write past the size limit; its text must reach
        // the user as the reason.
        QVERIFY2(message.contains(QString::fromLocal8Bit(std::strerror(EFBIG))), qPrintable(message));
        // The name of the working folder must not appear, as the user knows only the file that was
        // chosen.
        QVERIFY2(!message.contains(u".payroll-staging"_s), qPrintable(message));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), old);
        // Hidden entries are listed as well, so the old workbook has to be the one thing left in
        // the folder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{name});
#else
        QSKIP("the file size limit stands in for a full disk on Unix only");
#endif
    }
};

QTEST_GUILESS_MAIN(TestDataSetExport)
#include "tst_datasetexport.moc"
