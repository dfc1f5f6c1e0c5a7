// The .xlsx reader against workbooks made by other writers (xlsxwriter,
// openpyxl, LibreOffice, and packages written part by part for the corners),
// each compared cell for cell with the dump of what it must read as.

#include "base/apperror.h"
#include "data/messages.h"
#include "sheets/sheeterrors.h"
#include "sheets/workbookreader.h"
#include "sheets/xlsxreader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <climits>
#include <map>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString fixtureDir = QStringLiteral(PAYROLL_TEST_DATA "/sheets/xlsx");

QString unescape(const QString &s)
{
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'\\' && i + 1 < s.size()) {
            const QChar c = s[++i];
            out += c == u't' ? u'\t' : c == u'n' ? u'\n' : c == u'r' ? u'\r' : c;
        } else {
            out += s[i];
        }
    }
    return out;
}

QString columnLetters(int i)
{
    return i < 26 ? QString(QChar(u'A' + i)) : QString(QChar(u'A' + (i - 26) / 26)) + QChar(u'A' + i % 26);
}

// The message of the AppError that the call throws; empty when it throws none.
template <typename F> QString errorOf(F call)
{
    try {
        call();
    } catch (const AppError &e) {
        return e.message();
    }
    return {};
}

} // namespace

class TestXlsxReader : public QObject {
    Q_OBJECT
private slots:
    void fixtures_data()
    {
        QTest::addColumn<QString>("name");
        const QStringList files = QDir(fixtureDir).entryList({u"*.xlsx"_s}, QDir::Files, QDir::Name);
        QVERIFY(files.size() >= 7);
        for (const QString &f : files)
            QTest::newRow(qPrintable(f)) << f;
    }

    // Every non-empty cell of every sheet, and nothing more, as the dump has it.
    void fixtures()
    {
        QFETCH(QString, name);
        QFile dumpFile(fixtureDir + u'/' + QFileInfo(name).completeBaseName() + u".dump.tsv"_s);
        QVERIFY2(dumpFile.open(QIODevice::ReadOnly), "dump missing: run make_dumps.py");
        QStringList names;
        std::map<int, QStringList> expected;
        for (const QString &line : QString::fromUtf8(dumpFile.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList f = line.split(u'\t');
            if (f[0] == u"sheet"_s)
                names << unescape(f[2]);
            else
                expected[f[1].toInt()] << f[2] + u'=' + unescape(f[3]);
        }

        const auto book = openWorkbook(fixtureDir + u'/' + name);
        QCOMPARE(book->sheetCount(), names.size());
        for (int s = 1; s <= names.size(); ++s)
            QCOMPARE(book->sheetName(s), names[s - 1]);
        // Twice, so that going back to a sheet reads it again the same way.
        for (int round = 0; round < 2; ++round) {
            for (int s = names.size(); s >= 1; --s) {
                book->selectSheet(s);
                QCOMPARE(book->activeSheet(), s);
                QStringList got;
                for (int r = 1; r <= book->lastRow(); ++r)
                    for (int c = 0; c <= std::min(book->lastColumn(), 701); ++c) {
                        const QString a1 = columnLetters(c) + QString::number(r);
                        const QString text = book->cellTextAt(a1);
                        if (!text.isEmpty())
                            got << a1 + u'=' + text;
                    }
                QStringList want = expected[s];
                got.sort();
                want.sort();
                QCOMPARE(got, want);
            }
        }
    }

    // The payroll as a task reads it: captions in row 3, employees from row 4,
    // the totals row after them.
    void payrollLayout()
    {
        const auto book = openWorkbook(fixtureDir + u"/xlsxwriter_payroll.xlsx"_s);
        book->selectSheet(1);
        int end = 4;
        while (!book->cellTextAt(u"E"_s + QString::number(end)).trimmed().isEmpty())
            ++end;
        QCOMPARE(end - 1, 8); // the totals row has no insurance number
        QCOMPARE(book->cellTextAt(u"G9"_s), u"5705000.5"_s);
        QCOMPARE(book->cellTextAt(u"B9"_s), u"جمع"_s);
        QCOMPARE(book->cellAt(u"H4"_s).type, CellValue::Type::DateTime);
        QCOMPARE(book->cellTextAt(u"H4"_s), u"1364/01/01"_s);
        QCOMPARE(book->cellTextAt(u"K4"_s), u"1,250,000"_s);
        QCOMPARE(book->cellTextAt(u"ZZ1"_s), QString());
        QCOMPARE(book->cellTextAt(u"A1000000"_s), QString());

        const auto types = openWorkbook(fixtureDir + u"/openpyxl_types.xlsx"_s);
        QCOMPARE(types->cellAt(u"A2"_s).type, CellValue::Type::Number);
        QCOMPARE(types->cellAt(u"A3"_s).type, CellValue::Type::Text);
        QCOMPARE(types->cellTextAt(u"A2"_s), types->cellTextAt(u"A3"_s));
    }

    void errors()
    {
        const auto book = openWorkbook(fixtureDir + u"/xlsxwriter_payroll.xlsx"_s);
        QCOMPARE(errorOf([&] { book->cellAt(u"c12"_s); }), sheeterrors::badCellAddress(u"c12"_s).message());
        QCOMPARE(errorOf([&] { book->cellAt(u"12"_s); }), sheeterrors::badCellAddress(u"12"_s).message());
        QCOMPARE(errorOf([&] { book->selectSheet(3); }), sheeterrors::noSuchSheet(3, 2).message());
        QCOMPARE(errorOf([&] { book->selectSheet(0); }), sheeterrors::noSuchSheet(0, 2).message());
        QCOMPARE(errorOf([&] { book->sheetName(3); }), sheeterrors::noSuchSheet(3, 2).message());

        QTemporaryDir dir;
        const QString missing = dir.filePath(u"نیست.xlsx"_s);
        QCOMPARE(errorOf([&] { openWorkbook(missing); }), sheeterrors::cannotOpen(missing).message());
        QCOMPARE(errorOf([&] { openWorkbook(QString()); }), sheeterrors::cannotOpen(QString()).message());
        const QString text = dir.filePath(u"list.xlsx"_s);
        QFile f(text);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("name,amount\nali,100\n");
        f.close();
        QCOMPARE(errorOf([&] { openWorkbook(text); }), sheeterrors::notAWorkbook(text).message());
        // A compound file that is neither .xls nor an encrypted package is refused, not crashed on.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(600, '\0'));
        f.close();
        QVERIFY(!errorOf([&] { openWorkbook(text); }).isEmpty());
    }

    void notRegularFiles_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("folder") << u"folder"_s;
        QTest::newRow("/dev/zero") << u"/dev/zero"_s;
        QTest::newRow("/dev/null") << u"/dev/null"_s;
        QTest::newRow("FIFO") << u"fifo"_s;
    }

    // A device would be read forever or read as empty, a pipe with no writer
    // would block the open: only regular files are opened.
    void notRegularFiles()
    {
        QFETCH(QString, what);
        QTemporaryDir dir;
        QString path = what;
        if (what == u"folder"_s) {
            path = dir.path();
        } else if (what == u"fifo"_s) {
            path = dir.filePath(u"pipe"_s);
            QProcess mkfifo;
            mkfifo.start(u"mkfifo"_s, {path});
            mkfifo.waitForFinished();
        }
        if (!QFileInfo::exists(path))
            QSKIP("this system has no such file");
        QCOMPARE(errorOf([&] { openWorkbook(path); }), sheeterrors::notARegularFile(path).message());
    }

    void damaged_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("notAWorkbook");
        const QStringList files = QDir(fixtureDir + u"/damaged"_s).entryList({u"*.xlsx"_s}, QDir::Files, QDir::Name);
        QVERIFY(files.size() >= 14);
        for (const QString &f : files)
            QTest::newRow(qPrintable(f)) << f << f.startsWith(u"not_a_workbook"_s);
    }

    // Broken content stops with the reader's message; a workbook that opens
    // but whose sheet is broken stops when the sheet is read.
    void damaged()
    {
        QFETCH(QString, name);
        QFETCH(bool, notAWorkbook);
        const QString message = errorOf([&] {
            const auto book = openWorkbook(fixtureDir + u"/damaged/"_s + name);
            book->selectSheet(1);
            book->cellAt(u"A1"_s);
        });
        const QString expected =
            notAWorkbook ? sheeterrors::notAWorkbook(QString()).message() : sheeterrors::damaged(QString()).message();
        QVERIFY2(message.startsWith(expected), qPrintable(message));
    }

    void longQuotes_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("sheet");
        QTest::addColumn<QString>("cell");
        QTest::newRow("500-letter address") << u"xlsxwriter_payroll.xlsx"_s << 1 << QString(500, u'A');
        QTest::newRow("300-character part") << u"damaged/long_names.xlsx"_s << 1 << u"A1"_s;
        QTest::newRow("300-character sheet name") << u"damaged/long_names.xlsx"_s << 2 << u"A1"_s;
        QTest::newRow("500-character number") << u"damaged/long_names.xlsx"_s << 3 << u"A1"_s;
    }

    // A message quotes a few dozen characters of an outside text, whatever its length.
    void longQuotes()
    {
        QFETCH(QString, file);
        QFETCH(int, sheet);
        QFETCH(QString, cell);
        const QString message = errorOf([&] {
            const auto book = openWorkbook(fixtureDir + u'/' + file);
            book->selectSheet(sheet);
            book->cellAt(cell);
        });
        QVERIFY2(message.contains(QChar(0x2026)), qPrintable(message));
        QVERIFY2(message.size() < 200, qPrintable(message));
    }

    void nesting_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("part"); // empty: the workbook reads
        QTest::newRow("1,000 levels") << u"deep_sheet_1000.xlsx"_s << QString();
        QTest::newRow("1,001 levels") << u"deep_sheet_1001.xlsx"_s << u"xl/worksheets/sheet1.xml"_s;
        QTest::newRow("80 million levels") << u"deep_sheet_bomb.xlsx"_s << u"xl/worksheets/sheet1.xml"_s;
        QTest::newRow("workbook") << u"deep_workbook.xlsx"_s << u"xl/workbook.xml"_s;
        QTest::newRow("package relationships") << u"deep_root_rels.xlsx"_s << u"_rels/.rels"_s;
        QTest::newRow("workbook relationships") << u"deep_workbook_rels.xlsx"_s << u"xl/_rels/workbook.xml.rels"_s;
        QTest::newRow("shared strings") << u"deep_shared_strings.xlsx"_s << u"xl/sharedStrings.xml"_s;
        QTest::newRow("styles") << u"deep_styles.xlsx"_s << u"xl/styles.xml"_s;
    }

    // Whatever part nests too deep stops the read at the element past the
    // limit; the bomb returns its error at once instead of inflating 240 MB.
    void nesting()
    {
        QFETCH(QString, name);
        QFETCH(QString, part);
        QString seven;
        const QString message = errorOf([&] {
            const auto book = openWorkbook(fixtureDir + u"/deep/"_s + name);
            book->selectSheet(1);
            seven = book->cellTextAt(u"A1"_s);
        });
        if (part.isEmpty()) {
            QCOMPARE(message, QString());
            QCOMPARE(seven, u"7"_s);
        } else {
            QCOMPARE(message, sheeterrors::tooDeep(quotedValue(part)).message());
        }
    }

    void scope_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QList<int>>("columns");
        QTest::addColumn<int>("firstRow");
        QTest::addColumn<int>("lastRow");
        const QString xls = QStringLiteral(PAYROLL_TEST_DATA "/sheets/xls/payroll.xls");
        QTest::newRow(".xlsx: three columns, the employee rows")
            << u"xlsxwriter_payroll.xlsx"_s << QList<int>{1, 4, 7} << 4 << 8;
        QTest::newRow(".xlsx: every column, from row 5 on") << u"lo_payroll.xlsx"_s << QList<int>{} << 5 << INT_MAX;
        QTest::newRow(".xlsx: one column past the cells") << u"lo_payroll.xlsx"_s << QList<int>{700} << 1 << INT_MAX;
        QTest::newRow(".xls: three columns, some rows") << xls << QList<int>{0, 2, 9} << 4 << 12;
        QTest::newRow(".xls: no rows (end before start)") << xls << QList<int>{2} << 10 << 9;
    }

    // A sheet read within a scope gives the cells inside it as the whole read
    // gives them, and nothing outside it.
    void scope()
    {
        QFETCH(QString, file);
        QFETCH(QList<int>, columns);
        QFETCH(int, firstRow);
        QFETCH(int, lastRow);
        const QString path = file.startsWith(u'/') ? file : fixtureDir + u'/' + file;
        SheetScope scope;
        for (int c : columns)
            scope.addColumn(c);
        scope.firstRow = firstRow;
        scope.lastRow = lastRow;
        const auto whole = openWorkbook(path);
        whole->selectSheet(1);
        const auto part = openWorkbook(path);
        part->selectSheet(1, scope);
        // The workbook's file let go of once the sheet is read: its cells stay.
        const auto released = openWorkbook(path);
        released->selectSheet(1, scope);
        released->releaseFile();
        int inside = 0;
        for (int r = 1; r <= whole->lastRow() + 1; ++r) {
            for (int c = 0; c <= std::min(whole->lastColumn() + 1, 701); ++c) {
                const QString want = scope.has(r, c) ? cellText(whole->cell(r, c)) : QString();
                QCOMPARE(cellText(part->cell(r, c)), want);
                QCOMPARE(cellText(released->cell(r, c)), want);
                inside += !want.isEmpty();
            }
        }
        QVERIFY(part->lastRow() <= std::min(whole->lastRow(), lastRow));
        QCOMPARE(released->lastRow(), part->lastRow());
        QVERIFY_THROWS_EXCEPTION(std::logic_error, released->selectSheet(1, SheetScope{{}, 1, 2}));
        if (firstRow <= lastRow && columns != QList<int>{700})
            QVERIFY(inside > 0);
        // Selected again without a scope, the sheet is read whole.
        part->selectSheet(1);
        QCOMPARE(part->lastRow(), whole->lastRow());
        QCOMPARE(cellText(part->cell(4, 3)), cellText(whole->cell(4, 3)));
    }

    // A sheet of megabytes is inflated on a second thread while it is
    // parsed: every cell reads as its address says, within a scope too, and
    // deflated data damaged midway stops the read with the damaged message.
    void largeSheetInflatedAhead()
    {
        QTemporaryDir dir;
        const QString good = dir.filePath(u"large.xlsx"_s), bad = dir.filePath(u"damaged.xlsx"_s);
        const QString script = fixtureDir + u"/make_large.py"_s;
        const int rows = 20000;
        QCOMPARE(QProcess::execute(u"/usr/bin/python3"_s, {script, good, QString::number(rows)}), 0);
        QCOMPARE(QProcess::execute(u"/usr/bin/python3"_s, {script, bad, QString::number(rows), u"damage"_s}), 0);

        const auto book = openWorkbook(good);
        book->selectSheet(1);
        QCOMPARE(book->lastRow(), rows);
        QCOMPARE(book->lastColumn(), 7);
        for (int r = 1; r <= rows; ++r) {
            QCOMPARE(cellText(book->cell(r, 0)), QString::number(r));
            for (int c = 1; c <= 5; ++c)
                QCOMPARE(cellText(book->cell(r, c)), QString::number(r * 10 + c));
            QCOMPARE(cellText(book->cell(r, 6)), u's' + QString::number(r % 100));
            QCOMPARE(cellText(book->cell(r, 7)), u'r' + QString::number(r));
        }
        SheetScope scope;
        scope.addColumn(2);
        scope.addColumn(7);
        scope.firstRow = 100;
        scope.lastRow = 15000;
        book->selectSheet(1, scope);
        QCOMPARE(book->lastRow(), 15000);
        QCOMPARE(cellText(book->cell(99, 2)), QString());
        QCOMPARE(cellText(book->cell(100, 2)), u"1002"_s);
        QCOMPARE(cellText(book->cell(15000, 7)), u"r15000"_s);
        QCOMPARE(cellText(book->cell(15001, 7)), QString());
        QCOMPARE(cellText(book->cell(15000, 1)), QString());

        const QString message = errorOf([&] { openWorkbook(bad)->selectSheet(1); });
        QVERIFY2(message.startsWith(sheeterrors::damaged(QString()).message()), qPrintable(message));
    }

    // A number of Excel's full 32,767 characters reads; one more character
    // stops the read at once, naming the cell, whatever the cell holds after
    // (a hundred megabytes of digits cost no more). A task whose scope leaves
    // the long cell out reads the sheet.
    void numberAtTheCellLimit()
    {
        const QString path = fixtureDir + u"/damaged/long_number.xlsx"_s;
        const QString message = errorOf([&] { openWorkbook(path)->selectSheet(1); });
        QVERIFY2(message.startsWith(sheeterrors::damaged(QString()).message()), qPrintable(message));
        QVERIFY2(message.contains(u"B1"_s) && message.contains(u"32767"_s), qPrintable(message));
        const auto book = openWorkbook(path);
        SheetScope columnA;
        columnA.addColumn(0);
        book->selectSheet(1, columnA);
        QCOMPARE(book->cellTextAt(u"A1"_s), u"1"_s);
        QCOMPARE(book->cellTextAt(u"B1"_s), QString());
    }
};

QTEST_GUILESS_MAIN(TestXlsxReader)
#include "tst_xlsxreader.moc"
