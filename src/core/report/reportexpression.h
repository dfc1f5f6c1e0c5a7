#pragma once

#include "report/numberformat.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class ReportDataset;

// A value while an expression is worked out: a number or a text.
struct ReportValue {
    bool isText = false;
    double number = 0;
    QString text;

    static ReportValue ofNumber(double n) { return {false, n, {}}; }
    static ReportValue ofText(const QString &t) { return {true, 0, t}; }
    static ReportValue of(const QVariant &v);
    // As printed: numbers in the given format.
    QString toString(const NumberFormat &format) const;
    // As a number; a text that is no number raises AppError (an empty text is 0).
    double toNumber() const;
};

// Which rows a SUM or COUNT adds up.
enum class ReportAggregateScope { Page, Group, Report };

// What an expression reads while the report is laid out.
class ReportEvalContext {
public:
    virtual ~ReportEvalContext() = default;
    virtual QVariant fieldValue(int dataset, int field) const = 0;
    virtual int pageNumber() const = 0;
    virtual int totalPages() const = 0;
    virtual int lineNumber() const = 0; // of the current master data row, from 1
    virtual double aggregate(int index) const = 0;
};

class ReportExpressionCompiler;

// How far a template's expression may nest (brackets, signs, calls) and how
// many terms it may hold: past these it is refused with a message.
inline constexpr int kMaxExpressionDepth = 256;
inline constexpr int kMaxExpressionTerms = 10000;

// An expression of a template, compiled against the bound datasets:
//   <alias> or <dataset.alias>, and a one-word alias on its own: a field
//   numbers 12.5, texts '...' or "...", + - * / and brackets; + joins texts
//   Page#, TotalPages#, Line# (or PAGE, TOTALPAGES, LINE)
//   SUM(expr [, 'page'|'group'|'report']), COUNT(['page'|'group'|'report'])
//   WORDS(expr): the Persian words of the whole number
class ReportExpression {
public:
    ReportExpression();
    ~ReportExpression();
    ReportExpression(ReportExpression &&) noexcept;
    ReportExpression &operator=(ReportExpression &&) noexcept;

    ReportValue evaluate(const ReportEvalContext &context, const NumberFormat &format) const;
    bool usesTotalPages() const;
    bool isEmpty() const;

private:
    friend class ReportExpressionCompiler;
    struct Node;
    std::vector<Node> m_nodes; // the root is the last node
    bool m_totalPages = false;
    ReportValue eval(int node, const ReportEvalContext &context, const NumberFormat &format) const;
    static ReportValue combine(int kind, const ReportValue &l, const ReportValue &r, const NumberFormat &format);
};

// A SUM or COUNT found while compiling: what it adds and over which rows.
struct ReportAggregate {
    bool count = false;
    ReportAggregateScope scope = ReportAggregateScope::Report;
    int groupLevel = 0; // for the group scope: which group (0 outermost)
    std::shared_ptr<ReportExpression> argument;
};

// Compiles expressions against a list of datasets (index = the dataset number
// the context is asked for) and collects their aggregates.
class ReportExpressionCompiler {
public:
    explicit ReportExpressionCompiler(QList<const ReportDataset *> datasets);

    // The scope of an aggregate that does not name one, set per band.
    void setDefaultScope(ReportAggregateScope scope, int groupLevel, int defaultDataset);

    // Errors: AppError naming the expression and what is wrong with it.
    ReportExpression compile(const QString &text);
    // A bracket's content: the alias alone, or an expression.
    ReportExpression compilePlaceholder(const QString &text);

    const QList<ReportAggregate> &aggregates() const { return m_aggregates; }

private:
    class Parser;
    QList<const ReportDataset *> m_datasets;
    QList<ReportAggregate> m_aggregates;
    ReportAggregateScope m_scope = ReportAggregateScope::Report;
    int m_groupLevel = 0;
    int m_defaultDataset = 0;
    int m_depth = 0; // brackets, signs and calls open at this point of the parse
    int m_terms = 0; // nodes of the expression being compiled

    bool findField(const QString &reference, int &dataset, int &field) const;
};
