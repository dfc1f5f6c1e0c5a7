// The office's record: what recording a file costs, and how fast the month
// board's model loads from a long record.
//   bench_history board PAYROLL_DB SITES MONTHS
//       fills a copy of PAYROLL_DB with SITES workshops and, for each, MONTHS
//       months of an insurance pair, a bank file and a payroll list; prints the
//       median of five loads of the board's model (the last twelve months, and
//       every month) in milliseconds.
//   bench_history record PAYROLL_DB DSKWOR00.DBF BANKFILE
//       records the insurance pair (dskkar00.dbf beside the employee table)
//       with the rows the writer takes from its records, and a bank file of
//       as many employees, each after a previous month of the same rows so
//       that the comparison runs too; prints the seconds of each (the best
//       of BENCH_HISTORY_RUNS, five by default; wall and processor).

#include "data/tdm.h"
#include "history/historystore.h"
#include "history/insurancerows.h"
#include "history/monthboard.h"
#include "history/outputhistory.h"
#include "home/monthboardmodel.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace Qt::Literals::StringLiterals;

namespace {

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

void fill(TDM &dm, int sites, int months)
{
    dm.inTransaction([&] {
        QSqlQuery q(dm.UniConnection1());
        q.prepare(u"INSERT INTO site(site_code, site_name) VALUES (?, ?)"_s);
        QSqlQuery r(dm.UniConnection1());
        r.prepare(u"INSERT INTO output_history (written_at, site_code, ym, kind, bank_id, bank_name, path, size, "
                  u"sha256, employees, insurable, employee_share, employer_share, unemployment, total) "
                  u"VALUES ('2025-01-01T00:00:00Z', ?, ?, ?, 3, 'refah', ?, 1000, 'ab', 120, 9000000000, "
                  u"630000000, 2070000000, 270000000, ?)"_s);
        const QStringList all = MonthBoard::monthsEnding(MonthBoard::currentYm(), months);
        for (int s = 0; s < sites; ++s) {
            q.addBindValue(1000 + s);
            q.addBindValue(u"کارگاه "_s + QString::number(s));
            q.exec();
            for (const QString &ym : all) {
                for (const QString &kind :
                     {outputkind::insurance, outputkind::insuranceHeader, outputkind::bank, outputkind::paylist}) {
                    r.addBindValue(1000 + s);
                    r.addBindValue(ym);
                    r.addBindValue(kind);
                    r.addBindValue(u"/office/"_s + QString::number(s) + u'/' + ym + u'/' + kind);
                    r.addBindValue(7000000000LL);
                    if (!r.exec())
                        qFatal("insert failed");
                }
            }
        }
    });
}

int board(TDM &dm, int sites, int months)
{
    fill(dm, sites, months);
    for (int shown : {12, months}) {
        QList<double> ms;
        for (int i = 0; i < 5; ++i) {
            MonthBoardModel model;
            QElapsedTimer t;
            t.start();
            model.load(dm, MonthBoard::monthsEnding(MonthBoard::currentYm(), shown));
            // Every cell's text and tooltip, as the view asks for them.
            for (int row = 0; row < model.rowCount(); ++row)
                for (int col = 0; col < model.columnCount(); ++col) {
                    model.data(model.index(row, col), Qt::DisplayRole);
                    model.data(model.index(row, col), Qt::ToolTipRole);
                }
            ms << t.nsecsElapsed() / 1e6;
        }
        std::printf("board %d workshops x %d months on record, %d shown: %.1f ms (target under 100 ms)\n", sites,
                    months, shown, median(ms));
    }
    return 0;
}

double timed(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e9;
}

// Wall and processor seconds (both threads) of a piece of work.
struct Cost {
    double wall = 0, cpu = 0;
};

Cost costOf(const std::function<void()> &work)
{
    const std::clock_t c = std::clock();
    const double wall = timed(work);
    return {wall, double(std::clock() - c) / CLOCKS_PER_SEC};
}

// How many times each recording runs: five, or as BENCH_HISTORY_RUNS says
// (one count for both, or "insurance,bank"; counting one run's instructions
// is the difference of two counts).
int runsOf(int kind)
{
    const QList<QByteArray> runs = qgetenv("BENCH_HISTORY_RUNS").split(',');
    if (runs.size() == 2)
        return runs.at(kind).toInt();
    return runs.first().isEmpty() ? 5 : runs.first().toInt();
}

// The best of the runs of a recording, as the commands are timed (the
// noise of a shared machine only adds): each records the same month again
// against the same previous month, as the command would.
Cost bestCost(int runs, const std::function<void()> &work)
{
    Cost best{1e9, 1e9};
    for (int i = 0; i < runs; ++i) {
        const Cost c = costOf(work);
        best = {std::min(best.wall, c.wall), std::min(best.cpu, c.cpu)};
    }
    return runs > 0 ? best : Cost{};
}

// The rows the writer takes from each record as it posts it: the same
// extraction over the written records, in memory.
Cost takingRows(const QString &worker, qsizetype &count)
{
    QFile file(worker);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(worker));
    const QByteArray b = file.readAll();
    auto number = [&b](int at, int bytes) {
        int v = 0;
        for (int i = bytes - 1; i >= 0; --i)
            v = (v << 8) | uchar(b.at(at + i));
        return v;
    };
    const int count32 = number(4, 4), headerLength = number(8, 2), recordLength = number(10, 2);
    QList<InsuranceRows::Field> fields;
    for (int at = 32; at < headerLength && b.at(at) != 0x0D; at += 32)
        fields.append({b.mid(at, 11).split('\0').first(), uchar(b.at(at + 16))});
    return bestCost(runsOf(0), [&] {
        EmployeeRows rows;
        rows.reserve(count32, 128); // as the writer does
        const InsuranceRows layout(fields);
        for (int r = 0; r < count32; ++r)
            layout.append(b.constData() + headerLength + qsizetype(r) * recordLength, rows);
        count = rows.size();
    });
}

// The bank file's rows taken from the payment list's texts, as the transfer does.
EmployeeRows paymentRows(const QList<OutputEmployee> &paid)
{
    EmployeeRows rows;
    rows.reserve(paid.size(), 96);
    for (const OutputEmployee &e : paid) {
        rows.next().text(QStringView(e.national_code).trimmed()).next().text(e.name).next();
        rows.number(0).next().number(0).next().number(0).next();
        rows.text(QStringView(e.account).trimmed()).next().number(e.amount).next();
    }
    return rows;
}

int record(TDM &dm, const QString &worker, const QString &bankFile)
{
    OutputHistory history(dm);
    OutputRecord r;
    r.site_code = 2;
    r.kind = outputkind::insurance;
    r.path = worker;
    OutputRecord header = r;
    header.kind = outputkind::insuranceHeader;
    header.path = QFileInfo(worker).dir().filePath(u"dskkar00.dbf"_s);
    // The command records the pair with the rows the writer took from its
    // records: they are read here once, untimed, and the writer's taking
    // them is timed on its own.
    const EmployeeRows rows = OutputHistory::insuranceEmployees(worker);
    qsizetype taken = 0;
    const Cost take = takingRows(worker, taken);
    r.ym = header.ym = u"140307"_s;
    history.recordTogether({r, header}, rows);
    r.ym = header.ym = u"140308"_s;
    const Cost store = bestCost(runsOf(0), [&] {
        for (const RecordOutcome &o : history.recordTogether({r, header}, rows, true)) {
            if (!o.warning.isEmpty())
                qFatal("%s", qPrintable(o.warning));
        }
    });
    const Cost insurance{take.wall + store.wall, take.cpu + store.cpu};
    std::printf("insurance record of %lld employees: %.3f s, processor %.3f s (the rows taken from the records "
                "%.3f s, the pair hashed, compared and stored %.3f s)\n",
                qint64(taken), insurance.wall, insurance.cpu, take.wall, store.wall);
    std::printf("  of which hashing dskwor00.dbf %.3f s\n", timed([&] { OutputHistory::sha256(worker); }));

    QList<OutputEmployee> paid;
    for (const OutputEmployee &e : rows.toList())
        paid.append({{}, e.national_code, e.name, 0, 0, 0, u"1234567890123"_s, e.insurable});
    r.kind = outputkind::bank;
    r.path = bankFile;
    r.ym = u"140307"_s;
    history.record(r, paymentRows(paid));
    r.ym = u"140308"_s;
    const Cost bank = bestCost(runsOf(1), [&] {
        const RecordOutcome outcome = history.record(r, paymentRows(paid), true);
        if (!outcome.warning.isEmpty())
            qFatal("%s", qPrintable(outcome.warning));
    });
    std::printf("bank record of %lld employees: %.3f s, processor %.3f s\n", qint64(paid.size()), bank.wall, bank.cpu);
    // Where the time goes.
    EmployeeRows taking;
    const double take2 = timed([&] { taking = paymentRows(paid); });
    const double hash = timed([&] { OutputHistory::sha256(bankFile); });
    const double compare = timed([&] { MonthComparison::of(taking, taking, outputkind::bank, r.ym, r.ym); });
    QByteArray block;
    const double pack = timed([&] { block = HistoryStore::packRows(taking); });
    const double unpack = timed([&] { HistoryStore::unpackRows(block); });
    r.written_at = u"2025-01-01T00:00:00Z"_s;
    r.sha256 = u"ab"_s;
    const double save = timed([&] { HistoryStore(dm).insertPacked({r}, block); });
    std::printf("  rows taken %.3f s, hash %.3f s, compare %.3f s, pack %.3f s, unpack %.3f s, stored %.3f s\n", take2,
                hash, compare, pack, unpack, save);
    std::printf("record-seconds\t%.4f\t%.4f\t%.4f\t%.4f\n", insurance.wall, bank.wall, insurance.cpu, bank.cpu);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: bench_history board PAYROLL_DB SITES MONTHS | record PAYROLL_DB DBF BANKFILE\n");
        return 2;
    }
    QTemporaryDir dir;
    const QString db = dir.filePath(u"payroll.db"_s);
    QFile::copy(args.at(2), db);
    QFile::setPermissions(db, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    std::unique_ptr<TDM> dm = createDataModule();
    dm->connectDatabase(db);
    if (args.at(1) == u"board"_s && args.size() == 5)
        return board(*dm, args.at(3).toInt(), args.at(4).toInt());
    if (args.at(1) == u"record"_s && args.size() == 5)
        return record(*dm, args.at(3), args.at(4));
    std::fprintf(stderr, "unknown mode\n");
    return 2;
}
