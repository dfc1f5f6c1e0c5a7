#include "persian/dostextcheck.h"

#include "persian/codepage1256.h"

#include <QList>
#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

QString codeOf(char32_t u)
{
    return u"U+"_s + QString::number(u, 16).toUpper().rightJustified(4, u'0');
}

bool isControl(char32_t u)
{
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

QString controlName(char32_t u)
{
    switch (u) {
    case 0x09:
        return u"Tab"_s;
    case 0x0A:
    case 0x0D:
        return u"سطر جديد"_s;
    case 0x1B:
        return u"ESC"_s;
    case 0x00:
        return u"NUL"_s;
    default:
        return {};
    }
}

QString controlProblem(char32_t u)
{
    const QString name = controlName(u);
    return u"حرف کنترلي "_s + codeOf(u) + (name.isEmpty() ? QString() : u" ("_s + name + u')') + u" دارد"_s;
}

// Whether the code page writes a character of the basic plane as itself or
// a close one rather than a "?".
bool encodable(char16_t u)
{
    return cp1256::encode(QString(QChar(u))) != "?";
}

// Why one character (a code point; a lone surrogate comes as U+FFFD) cannot
// stand in a text of the pair; empty when it can.
QString charProblem(char32_t u)
{
    if (isControl(u))
        return controlProblem(u);
    if (u == 0xFFFD)
        return u"نويسه "_s + codeOf(u) + u" دارد (متن UTF-8 نامعتبر)"_s;
    // A half-space is written as a space and the joiner and direction
    // marks are left out: Persian names carry them, and they change no
    // letter of the pair. Any other invisible mark is refused.
    if (u == 0x200C || u == 0x200D || u == 0x200E || u == 0x200F || u == 0x00AD)
        return {};
    if (QChar::category(u) == QChar::Other_Format)
        return u"نويسه نامرئي "_s + codeOf(u) + u" دارد که در فايل بيمه حرف ديگري خوانده مي شود"_s;
    // The code page's own bytes and the close characters it writes for
    // Persian digits and letter forms pass; anything else would be a "?".
    if (u != u'?' && (u > 0xFFFF || !encodable(char16_t(u))))
        return u"نويسه "_s + codeOf(u) + u" دارد که در کد صفحه فايل بيمه نيست"_s;
    return {};
}

// Whether a character of the basic plane (no surrogate) passes charProblem.
// Asked for every character of every text of a list: each answer is kept.
bool charPasses(char16_t u)
{
    thread_local std::array<signed char, 0x10000> known{}; // 0: not asked yet, 1: passes, -1: does not
    signed char &k = known[u];
    if (k == 0)
        k = charProblem(u).isEmpty() ? 1 : -1;
    return k > 0;
}

} // namespace

QString control_character_problem(const QString &text)
{
    // Surrogates are no control characters, alone or in pairs.
    for (const QChar c : text) {
        if (isControl(c.unicode()))
            return controlProblem(c.unicode());
    }
    return {};
}

QString dos_text_problem(const QString &text)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text.at(i).unicode();
        if (!QChar::isSurrogate(u)) {
            if (!charPasses(u))
                return charProblem(u);
            continue;
        }
        // A pair makes one character beyond the basic plane; a lone surrogate is U+FFFD.
        char32_t code = 0xFFFD;
        if (QChar::isHighSurrogate(u) && i + 1 < n && text.at(i + 1).isLowSurrogate())
            code = QChar::surrogateToUcs4(u, text.at(++i).unicode());
        if (QString problem = charProblem(code); !problem.isEmpty())
            return problem;
    }
    return {};
}
