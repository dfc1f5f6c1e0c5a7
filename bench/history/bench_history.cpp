// The office's record: what recording a file costs, and how fast the month
// board's model loads from a long record.
//   bench_history board PAYROLL_DB SITES MONTHS
//       fills a copy of PAYROLL_DB with SITES workshops and, for each, MONTHS
//       months of an insurance pair, a bank file and a payroll list; prints the
//       median of five loads of the board's model (the last twelve months, and
//       every month) in milliseconds.
//   bench_history record PAYROLL_DB DSKWOR00.DBF BANKFILE
//       records the insurance list (its rows read back from the file) and a
//       bank file of as many employees, each after a previous month of the same
//       rows so that the comparison runs too; prints the seconds of each.

#include "data/tdm.h"
#include "history/historystore.h"
#include "history/monthboard.h"
#include "history/outputhistory.h"
#include "home/monthboardmodel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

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

int record(TDM &dm, const QString &worker, const QString &bankFile)
{
    OutputHistory history(dm);
    OutputRecord r;
    r.site_code = 2;
    r.kind = outputkind::insurance;
    r.path = worker;
    QList<OutputEmployee> rows;
    const double readBack = timed([&] { rows = OutputHistory::insuranceEmployees(worker); });
    r.ym = u"140307"_s;
    history.record(r, rows);
    r.ym = u"140308"_s;
    RecordOutcome outcome;
    const double insurance =
        timed([&] { outcome = history.record(r, OutputHistory::insuranceEmployees(worker), true); });
    if (!outcome.warning.isEmpty())
        qFatal("%s", qPrintable(outcome.warning));
    std::printf("insurance record of %lld employees: %.3f s (of which the read-back %.3f s)\n", qint64(rows.size()),
                insurance, readBack);

    QList<OutputEmployee> paid;
    for (const OutputEmployee &e : rows)
        paid.append({{}, e.national_code, e.name, 0, 0, 0, u"1234567890123"_s, e.insurable});
    r.kind = outputkind::bank;
    r.path = bankFile;
    r.ym = u"140307"_s;
    history.record(r, paid);
    r.ym = u"140308"_s;
    const double bank = timed([&] { outcome = history.record(r, paid, true); });
    std::printf("bank record of %lld employees: %.3f s\n", qint64(paid.size()), bank);
    // Where the time goes.
    const double hash = timed([&] { OutputHistory::sha256(bankFile); });
    const double compare = timed([&] { MonthComparison::of(paid, paid, outputkind::bank, r.ym, r.ym); });
    QByteArray block;
    const double pack = timed([&] { block = HistoryStore::packRows(paid); });
    const double unpack = timed([&] { HistoryStore::unpackRows(block); });
    std::printf("  hash %.3f s, compare %.3f s, pack %.3f s, unpack %.3f s\n", hash, compare, pack, unpack);
    std::printf("record-seconds\t%.4f\t%.4f\n", insurance, bank);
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
