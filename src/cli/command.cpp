#include "command.h"

#include "base/apperror.h"

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {
QList<CliCommand> &registry()
{
    static QList<CliCommand> commands;
    return commands;
}
} // namespace

void registerCliCommand(const CliCommand &command)
{
    registry().append(command);
}

const QList<CliCommand> &cliCommands()
{
    return registry();
}

QString takeOption(QStringList &args, const QString &name)
{
    const int i = int(args.indexOf(name));
    if (i < 0)
        return {};
    if (i + 1 >= args.size())
        throw AppError(u"گزینه "_s + name + u" مقدار ندارد"_s);
    const QString value = args.at(i + 1);
    args.remove(i, 2);
    return value;
}

bool takeFlag(QStringList &args, const QString &name)
{
    return args.removeAll(name) > 0;
}

void printOut(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

void printErr(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

// A text as one field of tab-separated output: a tab or a line break in it
// would forge a column or a line of its own, so every control
// character is printed as an escape, and the backslash too so that the
// escapes stay unambiguous.
QString printable(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\')
            out += u"\\\\"_s;
        else if (u == u'\t')
            out += u"\\t"_s;
        else if (u == u'\n')
            out += u"\\n"_s;
        else if (u == u'\r')
            out += u"\\r"_s;
        else if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            out += u"\\x"_s + QString::number(u, 16).toUpper().rightJustified(2, u'0');
        else if (u == 0x2028 || u == 0x2029) // line and paragraph separators
            out += u"\\u"_s + QString::number(u, 16);
        else
            out += c;
    }
    return out;
}

void printRow(const QStringList &fields)
{
    QStringList out;
    out.reserve(fields.size());
    for (const QString &f : fields)
        out << printable(f);
    printOut(out.join(u'\t'));
}
