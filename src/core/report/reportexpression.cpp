// The expression language of the templates: small on purpose. It is parsed
// once per layout into a flat list of nodes and worked out per band.

#include "report/reportexpression.h"

#include "base/apperror.h"
#include "data/messages.h"
#include "data/tdm.h"
#include "report/persianwords.h"
#include "report/reportdataset.h"

#include <QRegularExpression>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

struct ReportExpression::Node {
    enum Kind { Number, Text, Field, Page, TotalPages, Line, Add, Sub, Mul, Div, Neg, Words, Aggregate };
    Kind kind = Number;
    double number = 0;
    QString text;
    int a = -1, b = -1; // operand nodes; for a field: dataset and field; for an aggregate: a = its index
};

ReportValue ReportValue::of(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return ofNumber(v.toDouble());
    default:
        return ofText(v.toString());
    }
}

QString ReportValue::toString(const NumberFormat &format) const
{
    return isText ? text : format.format(number);
}

double ReportValue::toNumber() const
{
    if (!isText)
        return number;
    const QString t = latinDigits(text).trimmed().remove(u',');
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const double n = t.toDouble(&ok);
    if (!ok)
        throw AppError(u"مقدار "_s + quotedValue(text) + u" در گزارش عدد نيست"_s);
    return n;
}

ReportExpression::ReportExpression() = default;
ReportExpression::~ReportExpression() = default;
ReportExpression::ReportExpression(ReportExpression &&) noexcept = default;
ReportExpression &ReportExpression::operator=(ReportExpression &&) noexcept = default;

bool ReportExpression::usesTotalPages() const
{
    return m_totalPages;
}

bool ReportExpression::isEmpty() const
{
    return m_nodes.empty();
}

ReportValue ReportExpression::evaluate(const ReportEvalContext &context, const NumberFormat &format) const
{
    return m_nodes.empty() ? ReportValue::ofText({}) : eval(int(m_nodes.size()) - 1, context, format);
}

ReportValue ReportExpression::eval(int index, const ReportEvalContext &c, const NumberFormat &format) const
{
    const Node &n = m_nodes[size_t(index)];
    switch (n.kind) {
    case Node::Number:
        return ReportValue::ofNumber(n.number);
    case Node::Text:
        return ReportValue::ofText(n.text);
    case Node::Field:
        return ReportValue::of(c.fieldValue(n.a, n.b));
    case Node::Page:
        return ReportValue::ofNumber(c.pageNumber());
    case Node::TotalPages:
        return ReportValue::ofNumber(c.totalPages());
    case Node::Line:
        return ReportValue::ofNumber(c.lineNumber());
    case Node::Aggregate:
        return ReportValue::ofNumber(c.aggregate(n.a));
    case Node::Neg:
        return ReportValue::ofNumber(-eval(n.a, c, format).toNumber());
    case Node::Words:
        return ReportValue::ofText(persianWords(qint64(std::llround(eval(n.a, c, format).toNumber()))));
    default:
        break;
    }
    // A long chain a + b + c ... leans left: it is walked in a loop, so that
    // working it out goes only as deep as its brackets.
    std::vector<int> chain;
    int first = index;
    for (Node::Kind k = n.kind; k == Node::Add || k == Node::Sub || k == Node::Mul || k == Node::Div;
         k = m_nodes[size_t(first)].kind) {
        chain.push_back(first);
        first = m_nodes[size_t(first)].a;
    }
    ReportValue value = eval(first, c, format);
    for (auto it = chain.crbegin(); it != chain.crend(); ++it) {
        const Node &op = m_nodes[size_t(*it)];
        value = combine(op.kind, value, eval(op.b, c, format), format);
    }
    return value;
}

ReportValue ReportExpression::combine(int kind, const ReportValue &l, const ReportValue &r, const NumberFormat &format)
{
    if (kind == Node::Add && (l.isText || r.isText))
        return ReportValue::ofText(l.toString(format) + r.toString(format));
    const double x = l.toNumber(), y = r.toNumber();
    switch (kind) {
    case Node::Add:
        return ReportValue::ofNumber(x + y);
    case Node::Sub:
        return ReportValue::ofNumber(x - y);
    case Node::Mul:
        return ReportValue::ofNumber(x * y);
    default:
        // A division by zero prints nothing rather than stopping the whole report.
        return y == 0 ? ReportValue::ofText({}) : ReportValue::ofNumber(x / y);
    }
}

// A recursive-descent parser over the expression's text.
class ReportExpressionCompiler::Parser {
public:
    Parser(ReportExpressionCompiler &compiler, const QString &text, ReportExpression &out)
        : m_c(compiler), m_text(text), m_out(out)
    {
    }

    void run()
    {
        const int root = additive();
        skipSpaces();
        if (m_pos < m_text.size())
            fail(u"نويسه اضافي "_s + quotedValue(m_text.mid(m_pos, 10)));
        if (root != int(m_out.m_nodes.size()) - 1)
            m_out.m_nodes.push_back(m_out.m_nodes[size_t(root)]);
    }

private:
    using Node = ReportExpression::Node;
    ReportExpressionCompiler &m_c;
    const QString &m_text;
    ReportExpression &m_out;
    qsizetype m_pos = 0;

    [[noreturn]] void fail(const QString &what) const
    {
        throw AppError(u"عبارت گزارش "_s + quotedValue(m_text) + u" درست نيست : "_s + what);
    }

    void skipSpaces()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
    }

    bool take(QChar ch)
    {
        skipSpaces();
        if (m_pos < m_text.size() && m_text.at(m_pos) == ch) {
            ++m_pos;
            return true;
        }
        return false;
    }

    // Brackets, signs and calls nest; the parser and the working out follow
    // them by recursion, so a template may not nest them without end.
    struct Deeper {
        Parser &p;
        explicit Deeper(Parser &parser) : p(parser)
        {
            if (++p.m_c.m_depth > kMaxExpressionDepth) {
                --p.m_c.m_depth;
                p.fail(u"بيش از "_s + QString::number(kMaxExpressionDepth) + u" سطح تو در تو دارد"_s);
            }
        }
        ~Deeper() { --p.m_c.m_depth; }
    };

    int add(Node node)
    {
        if (++m_c.m_terms > kMaxExpressionTerms)
            fail(u"بيش از "_s + QString::number(kMaxExpressionTerms) + u" جزء دارد"_s);
        m_out.m_nodes.push_back(std::move(node));
        return int(m_out.m_nodes.size()) - 1;
    }

    int binary(Node::Kind kind, int a, int b)
    {
        Node n;
        n.kind = kind;
        n.a = a;
        n.b = b;
        return add(n);
    }

    int additive()
    {
        const Deeper deeper(*this);
        int left = multiplicative();
        for (;;) {
            if (take(u'+'))
                left = binary(Node::Add, left, multiplicative());
            else if (take(u'-'))
                left = binary(Node::Sub, left, multiplicative());
            else
                return left;
        }
    }

    int multiplicative()
    {
        int left = unary();
        for (;;) {
            if (take(u'*'))
                left = binary(Node::Mul, left, unary());
            else if (take(u'/'))
                left = binary(Node::Div, left, unary());
            else
                return left;
        }
    }

    int unary()
    {
        if (take(u'-')) {
            const Deeper deeper(*this);
            return binary(Node::Neg, unary(), -1);
        }
        return primary();
    }

    int primary()
    {
        skipSpaces();
        if (m_pos >= m_text.size())
            fail(u"عبارت ناتمام است"_s);
        const QChar ch = m_text.at(m_pos);
        if (take(u'(')) {
            const int inner = additive();
            if (!take(u')'))
                fail(u"پرانتز بسته نشده است"_s);
            return inner;
        }
        if (ch == u'\'' || ch == u'"')
            return textLiteral(ch);
        if (ch == u'<')
            return fieldReference();
        if (ch.isDigit() || ch == u'.')
            return numberLiteral();
        if (ch.isLetter() || ch == u'_')
            return identifier();
        fail(u"نويسه نامعتبر "_s + quotedValue(QString(ch)));
    }

    int textLiteral(QChar quote)
    {
        const qsizetype end = m_text.indexOf(quote, m_pos + 1);
        if (end < 0)
            fail(u"متن بسته نشده است"_s);
        Node n;
        n.kind = Node::Text;
        n.text = m_text.mid(m_pos + 1, end - m_pos - 1);
        m_pos = end + 1;
        return add(n);
    }

    int numberLiteral()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && (m_text.at(m_pos).isDigit() || m_text.at(m_pos) == u'.'))
            ++m_pos;
        bool ok = false;
        Node n;
        n.number = latinDigits(m_text.mid(start, m_pos - start)).toDouble(&ok);
        if (!ok)
            fail(u"عدد نادرست "_s + quotedValue(m_text.mid(start, m_pos - start)));
        return add(n);
    }

    int fieldNode(const QString &reference)
    {
        Node n;
        n.kind = Node::Field;
        if (!m_c.findField(reference, n.a, n.b))
            fail(u"فيلد "_s + quotedValue(reference) + u" در داده هاي گزارش نيست"_s);
        return add(n);
    }

    int fieldReference()
    {
        const qsizetype end = m_text.indexOf(u'>', m_pos);
        if (end < 0)
            fail(u"علامت > پس از نام فيلد نيامده است"_s);
        const QString reference = m_text.mid(m_pos + 1, end - m_pos - 1).trimmed();
        m_pos = end + 1;
        return fieldNode(reference);
    }

    QString word()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos);
            if (!(c.isLetterOrNumber() || c == u'_' || c == u'#' || c.category() == QChar::Mark_NonSpacing))
                break;
            ++m_pos;
        }
        return m_text.mid(start, m_pos - start);
    }

    int identifier()
    {
        const QString name = word();
        const QString upper = name.toUpper();
        Node n;
        if (upper == u"PAGE#"_s || upper == u"PAGE"_s) {
            n.kind = Node::Page;
            return add(n);
        }
        if (upper == u"TOTALPAGES#"_s || upper == u"TOTALPAGES"_s) {
            n.kind = Node::TotalPages;
            m_out.m_totalPages = true;
            return add(n);
        }
        if (upper == u"LINE#"_s || upper == u"LINE"_s) {
            n.kind = Node::Line;
            return add(n);
        }
        if (upper == u"SUM"_s || upper == u"COUNT"_s || upper == u"WORDS"_s) {
            if (!take(u'('))
                fail(u"پس از "_s + name + u" پرانتز لازم است"_s);
            return call(upper);
        }
        return fieldNode(name);
    }

    ReportAggregateScope scopeArgument(ReportAggregate &aggregate)
    {
        const int node = primary();
        const Node &n = m_out.m_nodes[size_t(node)];
        const QString scope = n.kind == Node::Text ? n.text.toLower() : QString();
        m_out.m_nodes.pop_back();
        if (scope == u"page"_s)
            return ReportAggregateScope::Page;
        if (scope == u"group"_s)
            return ReportAggregateScope::Group;
        if (scope == u"report"_s)
            return ReportAggregateScope::Report;
        fail(u"محدوده جمع بايد 'page' ، 'group' يا 'report' باشد"_s);
        return aggregate.scope;
    }

    int call(const QString &function)
    {
        if (function == u"WORDS"_s) {
            const int arg = additive();
            if (!take(u')'))
                fail(u"پرانتز بسته نشده است"_s);
            return binary(Node::Words, arg, -1);
        }
        ReportAggregate aggregate;
        aggregate.count = function == u"COUNT"_s;
        aggregate.scope = m_c.m_scope;
        aggregate.groupLevel = m_c.m_groupLevel;
        skipSpaces();
        const bool noArgument = aggregate.count && m_pos < m_text.size() && m_text.at(m_pos) == u')';
        if (!noArgument) {
            if (aggregate.count) {
                aggregate.scope = scopeArgument(aggregate);
            } else {
                // The argument is compiled on its own: it is worked out per data row.
                const qsizetype start = m_pos;
                const int depthEnd = argumentEnd();
                aggregate.argument =
                    std::make_shared<ReportExpression>(m_c.compile(m_text.mid(start, depthEnd - start)));
                m_pos = depthEnd;
                if (take(u','))
                    aggregate.scope = scopeArgument(aggregate);
            }
        }
        if (!take(u')'))
            fail(u"پرانتز بسته نشده است"_s);
        m_c.m_aggregates.append(aggregate);
        Node n;
        n.kind = Node::Aggregate;
        n.a = int(m_c.m_aggregates.size()) - 1;
        return add(n);
    }

    // Where the first argument of a call ends: the comma or bracket at depth 0.
    int argumentEnd() const
    {
        int depth = 0;
        QChar quote;
        for (qsizetype i = m_pos; i < m_text.size(); ++i) {
            const QChar c = m_text.at(i);
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'\'' || c == u'"') {
                quote = c;
            } else if (c == u'(') {
                ++depth;
            } else if (c == u')' || c == u',') {
                if (depth == 0)
                    return int(i);
                if (c == u')')
                    --depth;
            }
        }
        fail(u"پرانتز بسته نشده است"_s);
    }
};

ReportExpressionCompiler::ReportExpressionCompiler(QList<const ReportDataset *> datasets)
    : m_datasets(std::move(datasets))
{
}

void ReportExpressionCompiler::setDefaultScope(ReportAggregateScope scope, int groupLevel, int defaultDataset)
{
    m_scope = scope;
    m_groupLevel = groupLevel;
    m_defaultDataset = defaultDataset;
}

ReportExpression ReportExpressionCompiler::compile(const QString &text)
{
    // The arguments of SUM are compiled on their own, inside the expression
    // that holds them: the limits count for the whole outer expression.
    if (m_depth == 0)
        m_terms = 0;
    ReportExpression out;
    Parser(*this, text, out).run();
    return out;
}

ReportExpression ReportExpressionCompiler::compilePlaceholder(const QString &text)
{
    int dataset = -1, field = -1;
    const QString trimmed = text.trimmed();
    if (findField(trimmed, dataset, field)) {
        ReportExpression out;
        ReportExpression::Node n;
        n.kind = ReportExpression::Node::Field;
        n.a = dataset;
        n.b = field;
        out.m_nodes.push_back(n);
        return out;
    }
    // A name of several words that no dataset has is a missing field, not a
    // sum of words: say so with the whole name.
    static const QRegularExpression words(u"^[\\p{L}\\p{M}_]+(\\s+[\\p{L}\\p{M}_]+)+$"_s);
    if (words.match(trimmed).hasMatch())
        throw AppError(u"فيلد "_s + quotedValue(trimmed) + u" در داده هاي گزارش نيست"_s);
    return compile(text);
}

// "alias", "dataset.alias" or "dataset."alias"": the band's own dataset is
// searched first, then the others in order.
bool ReportExpressionCompiler::findField(const QString &reference, int &dataset, int &field) const
{
    QString ref = reference;
    const qsizetype dot = ref.indexOf(u'.');
    if (dot > 0) {
        const QString setName = ref.left(dot);
        QString alias = ref.mid(dot + 1).trimmed();
        if (alias.size() >= 2 && alias.startsWith(u'"') && alias.endsWith(u'"'))
            alias = alias.mid(1, alias.size() - 2);
        for (int d = 0; d < m_datasets.size(); ++d) {
            if (m_datasets.at(d)->name() == setName) {
                dataset = d;
                field = m_datasets.at(d)->fieldIndex(alias);
                return field >= 0;
            }
        }
    }
    QList<int> order;
    if (m_defaultDataset >= 0 && m_defaultDataset < m_datasets.size())
        order << m_defaultDataset;
    for (int d = 0; d < m_datasets.size(); ++d) {
        if (d != m_defaultDataset)
            order << d;
    }
    for (int d : order) {
        const int f = m_datasets.at(d)->fieldIndex(ref);
        if (f >= 0) {
            dataset = d;
            field = f;
            return true;
        }
    }
    return false;
}
