// How soon the first page of the bank list can be shown: from datasets ready
// in memory to the first page painted at screen resolution, through the
// template load and the layout of every page. Also the whole PDF.
//   bench_report PROGRAM_FOLDER ROWS.json [PDF]
// Prints: rows, pages, layout s, first page s (load + layout + paint), pdf s,
// and fit s: the fit check alone (every worked-out text of every page measured
// again against its box), a share of layout and PDF that must stay under 10%.

#include "report/jsondatasets.h"
#include "report/report.h"
#include "report/reporttextfit.h"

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

    clock.restart();
    ReportTextFit fit;
    int overflows = 0;
    for (const ReportPageContent &page : report.document().pages) {
        for (const ReportPlacedItem &placed : page.items) {
            // A fixed text is measured once per item in the layout, not per page.
            if (placed.item->type == ReportItemType::Text && placed.item->text.contains(u'['))
                overflows += fit.fit(*placed.item, placed.text).overflows() ? 1 : 0;
        }
    }
    const double fitSeconds = clock.nsecsElapsed() / 1e9;
    std::printf("%d\t%d\t%.3f\t%.3f\t%.3f\t%.3f\n", datasets.isEmpty() ? 0 : datasets.first()->rowCount(),
                report.pageCount(), layout, firstPage, pdfSeconds, fitSeconds);
    if (overflows > 0)
        std::fprintf(stderr, "%d texts overflow their boxes\n", overflows);
    return first.isNull() ? 1 : 0;
}
