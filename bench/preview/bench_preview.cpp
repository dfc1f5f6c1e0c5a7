// The first page of the bank list of N employees on the screen: from the
// payment list in memory to the page painted in the preview window, through
// the template "bank" of the program folder. Prints the parts and the total
// against the 0.3 s target, the median of a few runs.
//     bench_preview <program folder> [employees]

#include "report/report.h"
#include "report/reportpageview.h"
#include "report/reportpreview.h"
#include "report/reportpreviewpane.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

// Values are placed by position, so each appended row must follow the order of the field list. The
// amount is the one value kept as a number; the rest are texts.
std::shared_ptr<MemoryDataset> payments(int rows)
{
    const QStringList first{u"علي"_s, u"محمد"_s, u"زهرا"_s, u"فاطمه"_s, u"حسين"_s, u"مريم"_s};
    const QStringList last{u"احمدي"_s, u"محمدي"_s, u"کريمي"_s, u"حسيني"_s, u"رضايي"_s, u"موسوي"_s};
    auto ds = std::make_shared<MemoryDataset>(u"frxDBDataset1"_s, QList<ReportField>{{u"emp_no"_s, u"شماره پرسنلي"_s},
                                                                                     {u"f_name"_s, u"نام"_s},
                                                                                     {u"l_name"_s, u"نام خانوادگي"_s},
                                                                                     {u"father"_s, u"نام پدر"_s},
                                                                                     {u"id_no"_s, u"شماره شناسنامه"_s},
                                                                                     {u"melli_code"_s, u"کد ملي"_s},
                                                                                     {u"amt"_s, u"مبلغ"_s},
                                                                                     {u"acc_no"_s, u"حساب"_s},
                                                                                     {u"kart_no"_s, u"شماره کارت"_s}});
    ds->reserve(rows);
    // The three name columns step at different rates, so neighbouring rows differ, and the same
    // row count gives the same data in every run. Row 10 gets first name 4, last name 1 (10 / 7),
    // father 3 (10 / 3) and the amount 25010000; its account number is padded to 12 characters and
    // its card number to 16.
    for (int i = 0; i < rows; ++i)
        ds->appendRow({QString::number(10000 + i), first.at(i % first.size()), last.at(i / 7 % last.size()),
                       first.at(i / 3 % first.size()), QString::number(1000 + i), u"%1"_s.arg(4310000000LL + i),
                       double(25000000 + (i % 977) * 1000), u"0101%1"_s.arg(i, 8, 10, QChar(u'0')),
                       u"6037%1"_s.arg(i, 12, 10, QChar(u'0'))});
    return ds;
}

// Sorts its own copy, so the caller's list keeps its run order. Five values give the third
// smallest; an even count gives the upper of the middle two. The list must not be empty.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "bench_preview <program folder> [employees]\n");
        return 2;
    }
    const QString templatePath = QDir(QString::fromLocal8Bit(argv[1])).filePath(u"reports/bank.rtpl"_s);
    // The default applies only when the argument is absent; text that is not a number becomes 0
    // rows.
    const int rows = argc > 2 ? std::atoi(argv[2]) : 10000;
    QList<double> load, layout, window, paint, total, next;
    int pages = 0;
    for (int run = 0; run < 5; ++run) {
        auto data = payments(rows); // the data is ready: the clock starts
        QElapsedTimer clock;
        clock.start();
        auto report = std::make_unique<Report>();
        report->loadTemplate(templatePath);
        report->setDataset(data);
        load << clock.nsecsElapsed() / 1e6;
        report->prepare();
        // The clock is not restarted between parts, so each part is the reading less the parts
        // before it: readings of 10, 60, 90 and 120 ms give load 10, layout 50, window 30 and
        // paint 30.
        layout << clock.nsecsElapsed() / 1e6 - load.last();
        // Read before the report is moved into the preview, after which this pointer is null.
        pages = report->pageCount();
        ReportPreview preview(std::move(report));
        preview.show();
        window << clock.nsecsElapsed() / 1e6 - load.last() - layout.last();
        // No event loop runs here, so the page image is asked for directly.
        preview.pane->pageView->pageImage();
        total << clock.nsecsElapsed() / 1e6;
        paint << total.last() - load.last() - layout.last() - window.last();
        // A separate clock keeps the page turn out of the total.
        QElapsedTimer turn;
        turn.start();
        preview.pane->setPage(1);
        preview.pane->pageView->pageImage();
        next << turn.nsecsElapsed() / 1e6;
    }
    std::printf("bank list of %d employees, %d pages (median of %lld runs)\n", rows, pages, qlonglong(total.size()));
    std::printf("  template and data   %7.1f ms\n", median(load));
    std::printf("  layout (all pages)  %7.1f ms\n", median(layout));
    std::printf("  preview window      %7.1f ms\n", median(window));
    std::printf("  first page painted  %7.1f ms\n", median(paint));
    // The ratio is below 1 when the target is met: 150 ms prints 0.50x. Each median is taken on
    // its own, so the parts need not add up to this total.
    std::printf("  data to first page  %7.1f ms   target 300 ms: %.2fx of it\n", median(total), median(total) / 300);
    std::printf("  next page painted   %7.1f ms\n", median(next));
    return 0;
}
