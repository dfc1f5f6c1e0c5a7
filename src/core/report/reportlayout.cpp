// Stacks bands onto pages: the report title and page header at the top, one
// master data band per row with its group headers and footers, the summary,
// and the page footer at the bottom of every page.

#include "report/reportlayout.h"

#include "base/apperror.h"
#include "data/progress.h"
#include "report/reportexpression.h"
#include "report/reporttextfit.h"

#include <cmath>
#include <optional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// A text item cut into fixed parts and [placeholders].
struct TextPart {
    QString literal;
    std::unique_ptr<ReportExpression> expression;
};

// Points at an item inside the template, so the template must outlive it; Impl holds a share of
// the template for that.
struct CompiledItem {
    const ReportItem *item = nullptr;
    std::vector<TextPart> parts;
    NumberFormat format;
    bool fixed = true;                                 // no placeholder: the text is the item's own
    // Mutable because bands are passed as const while they are placed.
    mutable std::optional<ReportTextFitting> fixedFit; // a fixed text is measured once
};

struct CompiledBand {
    const ReportBand *band = nullptr;
    std::vector<CompiledItem> items;
    int dataset = -1; // master data: its dataset number
    std::unique_ptr<ReportExpression> condition;
};

// The end of a placeholder that starts at `open`: the first "]" outside quotes.
qsizetype placeholderEnd(const QString &text, qsizetype open)
{
    // The quote mark that is open, null outside quotes. In ['a]b'] the first bracket is skipped
    // because the mark is still ' at that point.
    QChar quote;
    for (qsizetype i = open + 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u']') {
            return i;
        }
    }
    return -1;
}

// Half away from zero, as NumberFormat prints it.
double roundedAsPrinted(double v, int decimals)
{
    // With 0 decimals 2.5 gives 3 and -2.5 gives -3: the absolute value is rounded and the sign
    // put back.
    const double scale = std::pow(10.0, decimals);
    return std::copysign(std::round(std::fabs(v) * scale) / scale, v);
}

} // namespace

// Acts as the evaluation context of its own expressions, which call back into it for the current
// row, page and sums; these must be right before a band is put on a page. compile() fills the
// bands and the aggregates, then pass() walks the rows and builds the pages.
struct ReportLayout::Impl : ReportEvalContext {
    std::shared_ptr<const ReportTemplate> tmpl;
    QList<std::shared_ptr<const ReportDataset>> datasets;
    QList<const ReportDataset *> datasetPointers;
    QList<ReportAggregate> aggregates;

    std::unique_ptr<CompiledBand> title, pageHeader, master, summary, pageFooter;
    std::vector<std::unique_ptr<CompiledBand>> groupHeaders, groupFooters; // footers: innermost first
    bool needsTotalPages = false;

    // The state of one pass.
    bool countOnly = false;
    int total = 0;
    int page = 0;
    int row = 0;
    int lastRow = -1; // the last master row placed
    // Measured from the top of the page: the body starts at contentTop, y is where the next band
    // goes, and bottom is where the body must end, above the page footer.
    double y = 0, contentTop = 0, bottom = 0;
    // Title and page header do not count as body.
    bool pageHasBody = false;
    // One slot per aggregate, in the order the compiler collected them. groupSums holds such a
    // list for each group level, outermost first.
    std::vector<double> pageSums, reportSums;
    std::vector<std::vector<double>> groupSums;
    // Each aggregate sums its values as printed: rounded to the decimals of
    // the format of the item that shows it, so a total is the sum of its rows.
    std::vector<int> aggregateDecimals;
    ReportDocument doc;
    ReportTextFit fitter;

    // ReportEvalContext
    QVariant fieldValue(int dataset, int field) const override
    {
        // Only the master dataset follows the current row; a field of another dataset is read from
        // its first row.
        const bool isMaster = master && dataset == master->dataset;
        return datasetPointers.at(dataset)->value(isMaster ? row : 0, field);
    }
    int pageNumber() const override { return page; }
    int totalPages() const override { return total; }
    int lineNumber() const override { return row + 1; }
    double aggregate(int index) const override
    {
        const ReportAggregate &a = aggregates.at(index);
        switch (a.scope) {
        case ReportAggregateScope::Page:
            return pageSums.at(size_t(index));
        case ReportAggregateScope::Group:
            // In a template without group headers groupSums is empty, so a group sum falls back to
            // the sum of the whole report.
            return a.groupLevel < int(groupSums.size()) ? groupSums[size_t(a.groupLevel)].at(size_t(index))
                                                        : reportSums.at(size_t(index));
        default:
            return reportSums.at(size_t(index));
        }
    }

    int datasetIndex(const QString &name) const
    {
        for (int i = 0; i < datasetPointers.size(); ++i) {
            if (datasetPointers.at(i)->name() == name)
                return i;
        }
        return -1;
    }

    std::unique_ptr<ReportExpression> expression(ReportExpressionCompiler &c, const QString &text, bool placeholder)
    {
        auto e = std::make_unique<ReportExpression>(placeholder ? c.compilePlaceholder(text) : c.compile(text));
        needsTotalPages = needsTotalPages || e->usesTotalPages();
        return e;
    }

    CompiledItem compileItem(ReportExpressionCompiler &c, const ReportItem &item)
    {
        CompiledItem ci;
        ci.item = &item;
        ci.format = item.format.isEmpty() ? NumberFormat::plain() : NumberFormat::parse(item.format);
        if (item.type != ReportItemType::Text)
            return ci;
        const QString &t = item.text;
        qsizetype pos = 0;
        while (pos < t.size()) {
            const qsizetype open = t.indexOf(u'[', pos);
            const qsizetype close = open < 0 ? -1 : placeholderEnd(t, open);
            if (close < 0) {
                // No placeholder opens here, or the bracket never closes: the rest is kept as
                // plain text, bracket included.
                ci.parts.push_back({t.mid(pos), nullptr});
                break;
            }
            if (open > pos)
                ci.parts.push_back({t.mid(pos, open - pos), nullptr});
            ci.parts.push_back({{}, expression(c, t.mid(open + 1, close - open - 1), true)});
            ci.fixed = false;
            pos = close + 1;
        }
        return ci;
    }

    std::unique_ptr<CompiledBand> compileBand(ReportExpressionCompiler &c, const ReportBand &band, int groupLevel)
    {
        auto cb = std::make_unique<CompiledBand>();
        cb->band = &band;
        ReportAggregateScope scope = ReportAggregateScope::Report;
        if (band.type == ReportBandType::PageHeader || band.type == ReportBandType::PageFooter)
            scope = ReportAggregateScope::Page;
        else if (band.type == ReportBandType::GroupHeader || band.type == ReportBandType::GroupFooter)
            scope = ReportAggregateScope::Group;
        const int innermost = int(tmpl->bandsOf(ReportBandType::GroupHeader).size()) - 1;
        // A band outside the groups passes -1 and gets the innermost group: with two group headers
        // that is level 1. Without headers it is level 0.
        c.setDefaultScope(scope, groupLevel < 0 ? qMax(innermost, 0) : groupLevel, master ? master->dataset : 0);
        if (band.type == ReportBandType::GroupHeader && !band.condition.trimmed().isEmpty())
            cb->condition = expression(c, band.condition, false);
        for (const ReportItem &item : band.items) {
            // Aggregates added from this index on belong to this item and take its decimals. Those
            // of the band's condition came earlier and keep -1, which means no rounding, as does
            // an item without a format.
            const qsizetype before = c.aggregates().size();
            cb->items.push_back(compileItem(c, item));
            const int decimals = item.format.isEmpty() ? -1 : cb->items.back().format.maxDecimals;
            aggregateDecimals.resize(size_t(c.aggregates().size()), -1);
            for (qsizetype i = before; i < c.aggregates().size(); ++i)
                aggregateDecimals[size_t(i)] = decimals;
        }
        return cb;
    }

    void compile()
    {
        aggregateDecimals.clear();
        for (const auto &ds : datasets)
            datasetPointers << ds.get();
        ReportExpressionCompiler c(datasetPointers);
        // The master band is compiled first because the other bands take its dataset as their
        // default.
        if (const ReportBand *b = tmpl->band(ReportBandType::MasterData)) {
            const int ds = datasetIndex(b->dataset);
            if (ds < 0)
                throw AppError(u"مجموعه داده "_s + b->dataset + u" به گزارش داده نشده است"_s);
            master = std::make_unique<CompiledBand>();
            master->dataset = ds;
            master = compileBand(c, *b, -1);
            master->dataset = ds;
        }
        auto single = [&](ReportBandType type) {
            const ReportBand *b = tmpl->band(type);
            return b ? compileBand(c, *b, -1) : nullptr;
        };
        title = single(ReportBandType::ReportTitle);
        pageHeader = single(ReportBandType::PageHeader);
        summary = single(ReportBandType::ReportSummary);
        pageFooter = single(ReportBandType::PageFooter);
        const auto headers = tmpl->bandsOf(ReportBandType::GroupHeader);
        const auto footers = tmpl->bandsOf(ReportBandType::GroupFooter);
        for (int g = 0; g < headers.size(); ++g)
            groupHeaders.push_back(compileBand(c, *headers.at(g), g));
        // Footers are listed innermost first, so with three headers footer 0 belongs to level 2
        // and footer 2 to level 0.
        for (int j = 0; j < footers.size(); ++j)
            groupFooters.push_back(compileBand(c, *footers.at(j), qMax(int(headers.size()) - 1 - j, 0)));
        aggregates = c.aggregates();
        aggregateDecimals.resize(size_t(aggregates.size()), -1);
    }

    QString textOf(const CompiledItem &ci) const
    {
        if (ci.fixed)
            return ci.item->text;
        QString out;
        for (const TextPart &p : ci.parts)
            out += p.expression ? p.expression->evaluate(*this, ci.format).toString(ci.format) : p.literal;
        return out;
    }

    void put(const CompiledBand &band, double top)
    {
        // A counting pass has no pages in `doc`, and only the band heights matter to it.
        if (countOnly)
            return;
        const QPointF origin(tmpl->page.margins.left(), top);
        QList<ReportPlacedItem> &items = doc.pages.last().items;
        for (const CompiledItem &ci : band.items) {
            ReportPlacedItem placed{ci.item, ci.item->rect.translated(origin), {}};
            if (ci.item->type == ReportItemType::Text)
                fitText(band, ci, placed);
            items.append(placed);
        }
    }

    void fitText(const CompiledBand &band, const CompiledItem &ci, ReportPlacedItem &placed)
    {
        const QString value = textOf(ci);
        ReportTextFitting fitting;
        if (ci.fixed) {
            // The fitting is reused, but an overflow is still recorded for each page the item is
            // placed on.
            if (!ci.fixedFit)
                ci.fixedFit = fitter.fit(*ci.item, value);
            fitting = *ci.fixedFit;
        } else {
            fitting = fitter.fit(*ci.item, value);
        }
        placed.text = fitting.text;
        placed.fontSize = fitting.fontSize;
        placed.overflows = fitting.overflows();
        if (placed.overflows)
            recordOverflow(band, *ci.item, value, fitting.shortened);
    }

    void recordOverflow(const CompiledBand &band, const ReportItem &item, const QString &value, bool shortened)
    {
        ReportOverflow o;
        o.templateName = tmpl->name;
        // An unnamed band is reported by its type and an unnamed item by its template text.
        o.band = band.band->name.isEmpty() ? ReportTemplate::bandTypeName(band.band->type) : band.band->name;
        o.item = item.name.isEmpty() ? item.text : item.name;
        o.value = value;
        o.page = page;
        o.shortened = shortened;
        doc.overflows.append(o);
    }

    // The page footer reads the page's last row, not the row that did not fit.
    void finishPage()
    {
        // The first newPage() comes here before there is a page to finish.
        if (page == 0 || !pageFooter)
            return;
        const int current = row;
        row = qMax(lastRow, 0);
        // This equals `bottom`: on a page 297 high with a margin of 10 and a footer of 15, the
        // footer starts at 272, where the body ends.
        put(*pageFooter, tmpl->page.pageSize().height() - tmpl->page.margins.bottom() - pageFooter->band->height);
        row = current;
    }

    void newPage()
    {
        // Must come before the page number moves on and the page sums are cleared, as the footer
        // prints both for the page being left.
        finishPage();
        ++page;
        if (!countOnly)
            doc.pages.append(ReportPageContent{});
        std::fill(pageSums.begin(), pageSums.end(), 0.0);
        y = tmpl->page.margins.top();
        if (page == 1 && title)
            placeAt(*title);
        if (pageHeader)
            placeAt(*pageHeader);
        // Taken after title and page header, so the first page can have less room than later ones.
        contentTop = y;
        pageHasBody = false;
    }

    void placeAt(const CompiledBand &band)
    {
        put(band, y);
        y += band.band->height;
    }

    // Places a body band, on a new page when it does not fit (unless the page
    // is still empty: a band taller than the page prints cut rather than never).
    void place(const CompiledBand &band, bool accumulateRow = false)
    {
        // The small tolerance keeps rounding errors in the added heights from pushing out a band
        // that fits exactly.
        if (y + band.band->height > bottom + 1e-6 && pageHasBody)
            newPage();
        // After the possible page break, so the row counts on the page that shows it, and before
        // the band is put, so a sum printed in the row already includes it.
        if (accumulateRow && !countOnly)
            accumulate();
        if (accumulateRow)
            lastRow = row;
        placeAt(band);
        pageHasBody = true;
    }

    void accumulate()
    {
        for (int i = 0; i < aggregates.size(); ++i) {
            const ReportAggregate &a = aggregates.at(i);
            // COUNT adds 1 per master row. A SUM whose argument yields a text that is no number
            // raises AppError here.
            double v = a.count ? 1.0 : (a.argument ? a.argument->evaluate(*this, NumberFormat::plain()).toNumber() : 0);
            // With 0 decimals three rows of 0.4 print as 0 and so add up to 0, not 1.2.
            if (const int decimals = aggregateDecimals.at(size_t(i)); decimals >= 0 && std::isfinite(v))
                v = roundedAsPrinted(v, decimals);
            // Every aggregate is added to all three kinds of sum, whatever its scope; aggregate()
            // picks the one to show.
            pageSums[size_t(i)] += v;
            reportSums[size_t(i)] += v;
            for (auto &level : groupSums)
                level[size_t(i)] += v;
        }
    }

    QString groupValue(int level)
    {
        // A header without a condition has the same empty value on each row, so its group changes
        // only along with an outer one.
        const auto &cond = groupHeaders.at(size_t(level))->condition;
        return cond ? cond->evaluate(*this, NumberFormat::plain()).toString(NumberFormat::plain()) : QString();
    }

    void closeGroups(int downTo)
    {
        // Inner groups close before outer ones: with three levels, closeGroups(1) places footer 0
        // for level 2, then footer 1 for level 1. A level without a footer is passed over.
        for (int level = int(groupHeaders.size()) - 1; level >= downTo; --level) {
            const int j = int(groupHeaders.size()) - 1 - level;
            if (j < int(groupFooters.size()))
                place(*groupFooters.at(size_t(j)));
        }
    }

    void openGroups(int from, std::vector<QString> &values, bool firstRow)
    {
        for (int level = from; level < int(groupHeaders.size()); ++level) {
            values[size_t(level)] = groupValue(level);
            // Cleared on opening, not on closing, so that the footers can still read the sums of
            // the group that ended.
            std::fill(groupSums[size_t(level)].begin(), groupSums[size_t(level)].end(), 0.0);
            const CompiledBand &header = *groupHeaders.at(size_t(level));
            // Skipped for the first row and on a page without body, which would otherwise be left
            // empty.
            if (header.band->startNewPage && !firstRow && pageHasBody)
                newPage();
            place(header);
        }
    }

    // The grand totals never start a page alone under a page sum of nothing:
    // when the last row fits but the totals after it do not, the last row goes
    // over with them (if they fit on a page together).
    void keepLastRowWithSummary()
    {
        if (!summary || !pageHasBody)
            return;
        // Counts the footers of all levels, since every group closes after the last row.
        double tail = master->band->height + summary->band->height;
        for (const auto &footer : groupFooters)
            tail += footer->band->height;
        const bool rowFits = y + master->band->height <= bottom + 1e-6;
        // Say bottom is 280, y 250, the row 8 and the footers and summary 30: the row ends at 258,
        // but the tail of 38 reaches 288, so a new page starts. If the tail would not fit below
        // contentTop either, moving the row gains nothing.
        if (rowFits && y + tail > bottom + 1e-6 && contentTop + tail <= bottom + 1e-6)
            newPage();
    }

    void dataRows()
    {
        const int rows = datasetPointers.at(master->dataset)->rowCount();
        std::vector<QString> values(groupHeaders.size());
        progress::stage(countOnly ? u"شمارش صفحات گزارش"_s : u"آماده کردن گزارش"_s, rows);
        for (row = 0; row < rows; ++row) {
            progress::step(row);
            // The first row opens all groups without comparing: its value may be empty, just like
            // the initial `values`, and the header would be missed.
            int changed = row == 0 && !groupHeaders.empty() ? 0 : -1;
            // Stops at the outermost level that changed. The levels inside it are closed and
            // reopened too, even if their own values stayed the same.
            for (int level = 0; changed < 0 && level < int(groupHeaders.size()); ++level) {
                if (groupValue(level) != values[size_t(level)])
                    changed = level;
            }
            if (changed >= 0) {
                if (row > 0) {
                    --row; // the footers read the group's last row
                    closeGroups(changed);
                    ++row;
                }
                openGroups(changed, values, row == 0);
            }
            // Called after the group headers are placed, so y is where the last row would go.
            if (row == rows - 1)
                keepLastRowWithSummary();
            place(*master, true);
        }
        if (rows > 0) {
            // The loop left `row` one past the end; the closing footers and the summary read the
            // last row.
            row = rows - 1;
            closeGroups(0);
        }
    }

    void pass()
    {
        page = 0;
        row = 0;
        lastRow = -1;
        doc.pages.clear();
        doc.overflows.clear();
        // Sized here because the number of aggregates is known only after compile(). Sums and
        // pages start afresh, so a counting pass leaves nothing behind for the real one.
        pageSums.assign(size_t(aggregates.size()), 0.0);
        reportSums.assign(size_t(aggregates.size()), 0.0);
        groupSums.assign(groupHeaders.size(), std::vector<double>(size_t(aggregates.size()), 0.0));
        const ReportPageSetup &p = tmpl->page;
        bottom = p.pageSize().height() - p.margins.bottom() - (pageFooter ? pageFooter->band->height : 0);
        newPage();
        if (master)
            dataRows();
        if (summary)
            place(*summary);
        finishPage();
    }
};

ReportLayout::ReportLayout(std::shared_ptr<const ReportTemplate> reportTemplate,
                           QList<std::shared_ptr<const ReportDataset>> datasets)
    : d(std::make_unique<Impl>())
{
    d->tmpl = std::move(reportTemplate);
    d->datasets = std::move(datasets);
}

ReportLayout::~ReportLayout() = default;

ReportDocument ReportLayout::run()
{
    d->compile();
    // The first pass only moves y and counts pages. The second must break pages at the same places
    // for the total to hold, so page breaks depend on band heights and not on fitted text.
    if (d->needsTotalPages) {
        d->countOnly = true;
        d->pass();
        d->total = d->page;
        d->countOnly = false;
    }
    d->pass();
    if (!d->needsTotalPages)
        d->total = d->page;
    // The placed items refer to items of the template, so the document keeps a share of it and can
    // outlive this layout.
    d->doc.reportTemplate = d->tmpl;
    d->doc.pageSize = d->tmpl->page.pageSize();
    return std::move(d->doc);
}
