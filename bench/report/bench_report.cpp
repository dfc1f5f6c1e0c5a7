// How soon the first page of the bank list can be shown: from datasets ready
// in memory to the first page painted at screen resolution, through the
// template load and the layout of every page. Also the whole PDF.
//   bench_report PROGRAM_FOLDER ROWS.json [PDF]
// Prints: rows, pages, layout s, first page s (load + layout + paint), pdf s.

#include "report/jsondatasets.h"
#include "report/report.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: bench_report PROGRAM_FOLDER ROWS.json [PDF]\n");
        return 2;
    }
    QFile file(args.at(2));
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    const auto datasets = datasetsFromJson(file.readAll());

    QElapsedTimer clock;
    clock.start();
    Report report;
    report.loadTemplate(Report::templatePath(args.at(1) + u"/reports"_s, u"bank"_s));
    for (const auto &d : datasets)
        report.setDataset(d);
    report.prepare();
    const double layout = clock.nsecsElapsed() / 1e9;
    const QImage first = report.pageImage(0, 96);
    const double firstPage = clock.nsecsElapsed() / 1e9;

    QTemporaryDir dir;
    const QString pdf = args.size() > 3 ? args.at(3) : dir.filePath(u"bank.pdf"_s);
    clock.restart();
    report.exportPdf(pdf);
    const double pdfSeconds = clock.nsecsElapsed() / 1e9;
    std::printf("%d\t%d\t%.3f\t%.3f\t%.3f\n", datasets.isEmpty() ? 0 : datasets.first()->rowCount(), report.pageCount(),
                layout, firstPage, pdfSeconds);
    return first.isNull() ? 1 : 0;
}
