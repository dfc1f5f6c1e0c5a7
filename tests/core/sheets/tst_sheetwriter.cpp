// The workbook writer: what it writes is read back by openpyxl and xlrd
// (through msoffcrypto-tool when encrypted), by LibreOffice when it is
// installed, and by our own reader.

#include "base/apperror.h"
#include "pythonrun.h"
#include "sheets/sheetwriter.h"
#include "sheets/workbookreader.h"
#include "testfolder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <bit>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Cell {
    int row, column;
    bool text;
    QString s;
    double n;
    int format;
};

const QString kLetters = u"ابپتثجچحخدذرزژسشصضطظعغفقکگلمنوهیيكءآأؤإئةى"_s;

// A sheet that shows the faults that matter: Persian and Latin text, an empty
// title, whole numbers past 32 bits, fractions, a long text that crosses the
// shared string table's record boundaries, repeated texts.
QList<Cell> sampleCells()
{
    QList<Cell> cells;
    const QStringList head{u"DSW_ID"_s, u"نام"_s, u"حساب"_s, u"مبلغ"_s};
    for (int c = 0; c < head.size(); ++c)
        cells.append({1, c, true, head[c], 0, 1});
    cells.append({2, 1, true, QString(), 0, 1}); // an empty title keeps its format
    const double amounts[] = {7, 12.5, 2147483648.0, -3, 0.001, 2500001, 123456789012.0, 1.2345};
    for (int r = 0; r < 8; ++r) {
        cells.append({3 + r, 0, true, u"100%1"_s.arg(r), 0, 1});
        cells.append({3 + r, 1, true, kLetters.mid(r * 4, 5) + u" علي"_s, 0, 1});
        cells.append({3 + r, 3, false, {}, amounts[r], r == 7 ? 3 : 2});
    }
    cells.append({11, 1, true, kLetters.repeated(300), 0, 1}); // 13,200 wide characters
    cells.append({12, 1, true, u"x"_s.repeated(20000), 0, 1});
    cells.append({13, 1, true, u"علي"_s, 0, 1});
    cells.append({13, 255, false, {}, 42, 0});
    return cells;
}

void writeSample(SheetWriter &w, const QString &path, const QString &password)
{
    w.setSheetName(u"لیست بانک"_s);
    CellFormat tahoma = w.defaultFormat();
    tahoma.fontName = u"Tahoma"_s;
    tahoma.fontSize = 10;
    QCOMPARE(w.addFormat(tahoma), 1);
    tahoma.numberFormat = u"#,##0"_s;
    QCOMPARE(w.addFormat(tahoma), 2);
    tahoma.numberFormat = u"#,##0.000"_s;
    QCOMPARE(w.addFormat(tahoma), 3);
    for (const Cell &c : sampleCells()) {
        if (c.text)
            w.setText(c.row, c.column, c.s, c.format);
        else
            w.setNumber(c.row, c.column, c.n, c.format);
    }
    w.freezePanes(2, 0);
    w.setRightToLeft(true);
    w.setPassword(password);
    w.save(path);
}

double anyDouble(QRandomGenerator &random)
{
    for (;;) {
        const double v = std::bit_cast<double>(random.generate64());
        if (std::isfinite(v))
            return v;
    }
}

// Texts that XML, a reader or Excel would bend: entities, ends of spaces,
// controls, the carriage return a parser turns into a line feed, what looks
// like Excel's own "_xHHHH_" escape, a character beyond the 16-bit plane.
const QStringList kAwkwardTexts{
    u"a & b < c > d \"q\" 'z'"_s, u"  two spaces at each end  "_s,
    u"tab\there\nnext line"_s,    u"cr\r\nlf\rcr"_s,
    u"\u0001\u001f controls"_s,   u"_x0041_ and _x00e9_ stay"_s,
    u"_x00 short_ __x0041__"_s,   u"\U0001F600 \U00010348"_s,
    u"علي\u200cرضا ک"_s,
};

// Whether a reader that does not undo Excel's "_xHHHH_" escapes in inline
// texts (openpyxl) shows the text as written.
bool plainForOpenpyxl(const QString &text)
{
    for (QChar c : text) {
        if ((c.unicode() < 0x20 && c != u'\t' && c != u'\n') || c == u'\r')
            return false;
    }
    return !text.contains(u"_x"_s);
}

QString formatOf(int format, SheetWriter::Kind kind)
{
    const QStringList codes{u"General"_s, u"General"_s, u"#,##0"_s, u"#,##0.000"_s};
    Q_UNUSED(kind);
    return codes[format];
}

} // namespace

class TestSheetWriter : public QObject {
    Q_OBJECT

private slots:
    void independentReaders_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::newRow("xlsx") << u"out.xlsx"_s << QString();
        QTest::newRow("xls") << u"out.xls"_s << QString();
        QTest::newRow("xlsx with password") << u"out.xlsx"_s << u"رمز-1403"_s;
        QTest::newRow("xls with password") << u"out.XLS"_s << u"Secret 7"_s;
    }

    void independentReaders()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        const SheetWriter::Kind kind = SheetWriter::kindFor(path);
        auto writer = SheetWriter::create(kind);
        writeSample(*writer, path, password);

        // openpyxl or xlrd, after msoffcrypto-tool when encrypted.
        const PythonRun py = readWorkbookBack(path, password);
        QVERIFY2(py.status == 0, py.err.constData());
        const QJsonObject got = py.json();
        QCOMPARE(got[u"sheets"_s].toArray(), QJsonArray{u"لیست بانک"_s});
        QVERIFY(got[u"rtl"_s].toBool());
        QCOMPARE(got[u"frozen"_s].toArray(), (QJsonArray{1, 0}));
        const QJsonArray cells = got[u"cells"_s].toArray();
        QList<Cell> expected;
        for (const Cell &c : sampleCells()) {
            if (!c.text || !c.s.isEmpty())
                expected.append(c);
        }
        QCOMPARE(cells.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const Cell &e = expected[i];
            const QJsonArray g = cells[i].toArray();
            const QByteArray where = QByteArray::number(e.row) + "," + QByteArray::number(e.column);
            QVERIFY2(g[0].toInt() == e.row && g[1].toInt() == e.column, where);
            QVERIFY2(g[2].toString() == (e.text ? u"s"_s : u"n"_s), where);
            if (e.text)
                QVERIFY2(g[3].toString() == e.s, where);
            else
                QVERIFY2(g[3].toDouble() == e.n, where);
            if (e.format != 0) {
                QVERIFY2(g[4].toString() == u"Tahoma"_s && g[5].toDouble() == 10, where);
                QVERIFY2(g[6].toString() == formatOf(e.format, kind), where);
            }
        }

        // Our own reader agrees.
        auto reader = openWorkbook(path, password);
        QCOMPARE(reader->sheetName(1), u"لیست بانک"_s);
        for (const Cell &e : sampleCells()) {
            const CellValue v = reader->cell(e.row, e.column);
            if (e.text)
                QCOMPARE(v.text, e.s);
            else
                QCOMPARE(v.number, e.n);
        }

        if (!password.isEmpty()) {
            QCOMPARE(readWorkbookBack(path, password + u"x"_s).status, 3);
            QVERIFY_THROWS_EXCEPTION(AppError, openWorkbook(path, password.left(3)));
            QVERIFY_THROWS_EXCEPTION(AppError, openWorkbook(path));
        }
    }

    // LibreOffice headless converts each file to CSV with the same values.
    void libreOffice_data() { independentReaders_data(); }
    void libreOffice()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        const QString soffice = QStandardPaths::findExecutable(u"soffice"_s);
        if (soffice.isEmpty())
            QSKIP("LibreOffice is not installed");
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        auto writer = SheetWriter::create(SheetWriter::kindFor(path));
        writeSample(*writer, path, password);
        const PythonRun py = runPython(u"sheets/writer/lo_csv.py"_s, {path, password});
        QVERIFY2(py.status == 0, py.err.constData());
        const QJsonArray rows = QJsonDocument::fromJson(py.out).array();
        QCOMPARE(rows.size(), 13);
        QCOMPARE(rows[0].toArray(), (QJsonArray{u"DSW_ID"_s, u"نام"_s, u"حساب"_s, u"مبلغ"_s}));
        QCOMPARE(rows[1].toArray(), QJsonArray());
        QCOMPARE(rows[2].toArray(), (QJsonArray{u"1000"_s, kLetters.mid(0, 5) + u" علي"_s, QString(), u"7"_s}));
        QCOMPARE(rows[4].toArray()[3].toString(), u"2,147,483,648"_s);
        QCOMPARE(rows[8].toArray()[3].toString(), u"123,456,789,012"_s);
        QCOMPARE(rows[9].toArray()[3].toString(), u"1.235"_s); // #,##0.000 of 1.2345
        QCOMPARE(rows[10].toArray()[1].toString(), kLetters.repeated(300));
        QCOMPARE(rows[11].toArray()[1].toString(), u"x"_s.repeated(20000));
        QCOMPARE(rows[12].toArray().size(), 256);
        QCOMPARE(rows[12].toArray()[255].toString(), u"42"_s);
    }

    void refusedCells_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("length");
        QTest::newRow("xls row 65537") << u"a.xls"_s << 65537 << 0 << 1;
        QTest::newRow("xls column 257") << u"a.xls"_s << 1 << 256 << 1;
        QTest::newRow("xlsx row 0") << u"a.xlsx"_s << 0 << 0 << 1;
        QTest::newRow("text of 32768") << u"a.xlsx"_s << 1 << 0 << 32768;
        QTest::newRow("back a row") << u"a.xls"_s << 1 << 5 << 1;
    }

    void refusedCells()
    {
        QFETCH(QString, name);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, length);
        auto w = SheetWriter::create(SheetWriter::kindFor(name));
        w->setText(2, 0, u"a"_s);
        QVERIFY_THROWS_EXCEPTION(AppError, w->setText(row, column, u"x"_s.repeated(length)));
    }

    void sheetNames()
    {
        auto w = SheetWriter::create(SheetWriter::Kind::Xlsx);
        for (const QString &bad : {QString(), u"a/b"_s, u"x"_s.repeated(32), u"'q"_s})
            QVERIFY_THROWS_EXCEPTION(AppError, w->setSheetName(bad));
        w->setSheetName(u"فایل بیمه"_s);
        w->setText(1, 0, u"a"_s);
        QVERIFY_THROWS_EXCEPTION(AppError, w->setSheetName(u"later"_s));
    }

    // Random cell tables through our own reader: sparse rows and columns, texts
    // of every Persian letter and of every length up to past a CONTINUE record,
    // repeated texts, numbers whole, fractional, huge and tiny. Seeded, so a
    // failure repeats.
    void randomRoundTrip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::newRow("xls") << u"r.xls"_s << QString();
        QTest::newRow("xls with password") << u"r.xls"_s << u"p"_s;
        QTest::newRow("xlsx") << u"r.xlsx"_s << QString();
    }

    void randomRoundTrip()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        const QString alphabet = kLetters + u"‌ 0123456789abcXYZ-/()۰۹"_s;
        QRandomGenerator random(1403);
        for (int round = 0; round < 12; ++round) {
            QTemporaryDir dir;
            const QString path = dir.filePath(name);
            auto w = SheetWriter::create(SheetWriter::kindFor(path));
            QList<Cell> cells;
            int row = 1;
            for (int r = 0; r < 40; ++r, row += 1 + int(random.bounded(3))) {
                for (int column = int(random.bounded(3)); column < 60; column += 1 + int(random.bounded(8))) {
                    Cell c{row, column, random.bounded(2) == 0, {}, 0, 0};
                    if (c.text) {
                        const int length =
                            random.bounded(10) == 0 ? int(random.bounded(9000)) : int(random.bounded(1, 30));
                        for (int i = 0; i < length; ++i)
                            c.s += alphabet[random.bounded(int(alphabet.size()))];
                        if (random.bounded(4) == 0 && !cells.isEmpty() && cells.last().text)
                            c.s = cells.last().s; // a repeated text
                        if (c.s.isEmpty())
                            c.s = u"x"_s;
                        w->setText(c.row, c.column, c.s);
                    } else {
                        // Amounts of up to three decimals, whole numbers, and any
                        // finite double at all (tiny, huge, subnormal): each must
                        // come back bit for bit.
                        const double magnitude = std::pow(10.0, random.bounded(-3, 12));
                        c.n = std::round((random.generateDouble() - 0.5) * magnitude * 1000) / 1000;
                        if (random.bounded(3) == 0)
                            c.n = std::round(c.n);
                        else if (random.bounded(3) == 0)
                            c.n = anyDouble(random);
                        w->setNumber(c.row, c.column, c.n);
                    }
                    cells.append(c);
                }
            }
            w->setPassword(password);
            w->save(path);
            auto reader = openWorkbook(path, password);
            for (const Cell &c : cells) {
                const CellValue v = reader->cell(c.row, c.column);
                const QByteArray where =
                    QByteArray::number(round) + ":" + QByteArray::number(c.row) + "," + QByteArray::number(c.column);
                if (c.text)
                    QVERIFY2(v.type == CellValue::Type::Text && v.text == c.s, where);
                else
                    QVERIFY2(v.type == CellValue::Type::Number && v.number == c.n, where);
            }
        }
    }

    // Awkward texts and a sheet name of XML's special characters come back
    // whole through our reader, openpyxl or xlrd, and LibreOffice.
    void awkwardTexts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("xlsx") << u"t.xlsx"_s;
        QTest::newRow("xls") << u"t.xls"_s;
    }

    void awkwardTexts()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        const SheetWriter::Kind kind = SheetWriter::kindFor(path);
        const QString sheet = u"R&D <\"1\"> 'ok"_s;
        auto w = SheetWriter::create(kind);
        w->setSheetName(sheet);
        for (int r = 0; r < kAwkwardTexts.size(); ++r)
            w->setText(r + 1, 0, kAwkwardTexts[r]);
        w->save(path);

        auto reader = openWorkbook(path);
        QCOMPARE(reader->sheetName(1), sheet);
        for (int r = 0; r < kAwkwardTexts.size(); ++r)
            QCOMPARE(reader->cell(r + 1, 0).text, kAwkwardTexts[r]);

        const PythonRun py = readWorkbookBack(path);
        QVERIFY2(py.status == 0, py.err.constData());
        QCOMPARE(py.json()[u"sheets"_s].toArray(), QJsonArray{sheet});
        const QJsonArray cells = py.json()[u"cells"_s].toArray();
        QCOMPARE(cells.size(), kAwkwardTexts.size());
        for (int r = 0; r < kAwkwardTexts.size(); ++r) {
            if (kind == SheetWriter::Kind::Xls || plainForOpenpyxl(kAwkwardTexts[r]))
                QCOMPARE(cells[r].toArray()[3].toString(), kAwkwardTexts[r]);
        }

        if (QStandardPaths::findExecutable(u"soffice"_s).isEmpty())
            QSKIP("LibreOffice is not installed");
        const PythonRun lo = runPython(u"sheets/writer/lo_csv.py"_s, {path});
        QVERIFY2(lo.status == 0, lo.err.constData());
        const QJsonArray rows = QJsonDocument::fromJson(lo.out).array();
        QCOMPARE(rows.size(), kAwkwardTexts.size());
        // LibreOffice turns every line break into a line feed, from either format.
        for (int r = 0; r < kAwkwardTexts.size(); ++r) {
            QString text = kAwkwardTexts[r];
            text.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
            QCOMPARE(rows[r].toArray()[0].toString(), text);
        }
    }

    // Frozen rows, columns or both, none, and a sheet with no cell at all.
    void panes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("cells");
        QTest::addColumn<QJsonArray>("frozen");
        for (const QString &name : {u"p.xlsx"_s, u"p.xls"_s}) {
            const QByteArray kind = name.endsWith(u'x') ? "xlsx " : "xls ";
            QTest::newRow(kind + "columns") << name << 1 << 3 << true << QJsonArray{0, 3};
            QTest::newRow(kind + "both") << name << 3 << 2 << true << QJsonArray{2, 2};
            QTest::newRow(kind + "none") << name << 1 << 0 << true << QJsonArray{0, 0};
            QTest::newRow(kind + "empty sheet") << name << 2 << 0 << false << QJsonArray{1, 0};
        }
    }

    void panes()
    {
        QFETCH(QString, name);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(bool, cells);
        QFETCH(QJsonArray, frozen);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        auto w = SheetWriter::create(SheetWriter::kindFor(path));
        if (cells) {
            w->setNumber(2, 1, 5);
            w->setText(4, 7, u"x"_s);
        }
        w->freezePanes(row, column);
        w->save(path);
        const PythonRun py = readWorkbookBack(path);
        QVERIFY2(py.status == 0, py.err.constData());
        QCOMPARE(py.json()[u"frozen"_s].toArray(), frozen);
        QCOMPARE(py.json()[u"cells"_s].toArray().size(), cells ? 2 : 0);
        auto reader = openWorkbook(path);
        QCOMPARE(reader->cell(4, 7).text, cells ? u"x"_s : QString());
    }

    // A file that cannot be written, or a full disk, is an error that names
    // the file, never a save that seems to have worked.
    void failedWrites_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::newRow("xlsx") << u"f.xlsx"_s << QString();
        QTest::newRow("xlsx with password") << u"f.xlsx"_s << u"p"_s;
        QTest::newRow("xls") << u"f.xls"_s << QString();
    }

    void failedWrites()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QTemporaryDir dir;
        QStringList targets{dir.filePath(u"missing/"_s + name)};
        if (QFileInfo::exists(u"/dev/full"_s))
            targets.append(u"/dev/full"_s);
        for (const QString &target : targets) {
            auto w = SheetWriter::create(SheetWriter::kindFor(name));
            w->setText(1, 0, u"x"_s.repeated(20000));
            w->setPassword(password);
            try {
                w->save(target);
                QFAIL(qPrintable(u"no error for "_s + target));
            } catch (const AppError &e) {
                QVERIFY2(e.message().contains(QFileInfo(target).fileName()), qPrintable(e.message()));
            }
        }
    }

    void kinds()
    {
        QCOMPARE(SheetWriter::kindFor(u"/a/b.XLS"_s), SheetWriter::Kind::Xls);
        QCOMPARE(SheetWriter::kindFor(u"b.xls"_s), SheetWriter::Kind::Xls);
        QCOMPARE(SheetWriter::kindFor(u"b.xlsx"_s), SheetWriter::Kind::Xlsx);
        QCOMPARE(SheetWriter::kindFor(u"list.txt.xlsx"_s), SheetWriter::Kind::Xlsx);
    }
};

QTEST_GUILESS_MAIN(TestSheetWriter)
#include "tst_sheetwriter.moc"
