// The stores the .xlsx reader keeps a sheet in: blocks of cells and a pool of
// texts. A payroll of 10,000 rows fills dozens of blocks, while the workbook
// fixtures fit in one, so the crossings are checked here.

#include "sheets/chunkedvector.h"
#include "sheets/textpool.h"
#include "sheets/xlsx_sheet.h"

#include <QTest>
#include <numeric>
#include <vector>

using namespace Qt::Literals::StringLiterals;

class TestCellStore : public QObject {
    Q_OBJECT
private slots:
    // Blocks of four: appends and copies that start, end and cross anywhere.
    void chunkedVector()
    {
        ChunkedVector<int, 2> v;
        std::vector<int> want;
        for (int i = 0; i < 3; ++i) {
            v.push_back(i);
            want.push_back(i);
        }
        std::vector<int> run(11);
        std::iota(run.begin(), run.end(), 100);
        v.append(run.data(), run.size());
        want.insert(want.end(), run.begin(), run.end());
        v.push_back(7);
        want.push_back(7);
        QCOMPARE(v.size(), want.size());
        for (size_t begin = 0; begin < want.size(); ++begin) {
            for (size_t count = 0; begin + count <= want.size(); ++count) {
                std::vector<int> got(count);
                v.copy(begin, count, got.data());
                QVERIFY(std::equal(got.begin(), got.end(), want.begin() + qsizetype(begin)));
            }
        }
        QCOMPARE(v.back(), 7);
    }

    // Texts of every length, the empty one included, across many blocks of characters.
    void textPool()
    {
        TextPool pool;
        std::vector<QString> want;
        const QString letters = u"حقوق پایه ۱۴۰۳ overtime \u00e9\u4e2d"_s;
        for (int i = 0; i < 30000; ++i) {
            QString text;
            for (int k = 0; k < i % 17; ++k)
                text += letters[(i + k) % letters.size()];
            want.push_back(text);
            QCOMPARE(pool.add(text), uint32_t(i));
        }
        QCOMPARE(pool.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i)
            QCOMPARE(pool.at(uint32_t(i)), want[i]);
    }

    // 300 rows of 250 cells fill more than one block; every cell is found where
    // it was put, a missing one is not, in order and out of it. A row is
    // known by where its cells sit until the first cell out of order; from
    // there the rows before it are kept, rows with no cell among them.
    void cellStore_data()
    {
        QTest::addColumn<bool>("inOrder");
        QTest::addColumn<bool>("emptyRows");
        QTest::newRow("in order") << true << false;
        QTest::newRow("in order, every fifth row empty, then a cell given again") << true << true;
        QTest::newRow("rows backwards, a cell given twice") << false << false;
    }

    void cellStore()
    {
        QFETCH(bool, inOrder);
        QFETCH(bool, emptyRows);
        constexpr uint32_t rows = 300, columns = 250;
        const auto held = [&](uint32_t row, uint16_t c) {
            return (row + c) % 7 != 0 && !(emptyRows && row % 5 == 0 && row != rows);
        };
        XlsxCellStore store;
        for (uint32_t i = 0; i < rows; ++i) {
            const uint32_t row = inOrder ? i + 1 : rows - i;
            for (uint16_t c = 0; c < columns; ++c) {
                if (held(row, c)) // gaps, so that a row is not always full
                    store.add(row, c, XlsxCellStore::Number, double(row * 1000 + c));
            }
        }
        const bool again = !inOrder || emptyRows;
        if (again)
            store.add(150, 3, XlsxCellStore::Number, -1.0); // the later of two stands
        store.finish();
        QCOMPARE(store.lastRow(), int(rows));
        QCOMPARE(store.lastColumn(), int(columns) - 1);
        for (uint32_t row = 1; row <= rows; ++row) {
            for (uint16_t c = 0; c < columns; ++c) {
                const XlsxCellStore::Cell *cell = store.find(int(row), c);
                if (!held(row, c) && !(again && row == 150 && c == 3)) {
                    QVERIFY(!cell);
                    continue;
                }
                QVERIFY(cell);
                const double want = again && row == 150 && c == 3 ? -1.0 : double(row * 1000 + c);
                QCOMPARE(cell->number(), want);
            }
        }
        QVERIFY(!store.find(0, 0));
        QVERIFY(!store.find(int(rows) + 1, 0));
        QVERIFY(!store.find(1, int(columns)));
    }
};

QTEST_GUILESS_MAIN(TestCellStore)
#include "tst_cellstore.moc"
