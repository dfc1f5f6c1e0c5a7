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
// a close one rather than a "?". Asked for every letter of every text of a
// list, so each character's answer is kept once it is known.
bool encodable(char16_t u)
{
    thread_local std::array<signed char, 0x10000> known{}; // 0: not asked yet, 1: yes, -1: no
    signed char &k = known[u];
    if (k == 0)
        k = cp1256::encode(QString(QChar(u))) == "?" ? -1 : 1;
    return k > 0;
}

} // namespace

QString control_character_problem(const QString &text)
{
    for (const char32_t u : text.toUcs4()) {
        if (isControl(u))
            return controlProblem(u);
    }
    return {};
}

QString dos_text_problem(const QString &text)
{
    const QList<uint> chars = text.toUcs4(); // a lone surrogate comes through as U+FFFD
    for (const char32_t u : chars) {
        if (isControl(u))
            return controlProblem(u);
        if (u == 0xFFFD)
            return u"نويسه "_s + codeOf(u) + u" دارد (متن UTF-8 نامعتبر)"_s;
        // A half-space is written as a space and the joiner and direction
        // marks are left out: Persian names carry them, and they change no
        // letter of the pair. Any other invisible mark is refused.
        if (u == 0x200C || u == 0x200D || u == 0x200E || u == 0x200F || u == 0x00AD)
            continue;
        if (QChar::category(u) == QChar::Other_Format)
            return u"نويسه نامرئي "_s + codeOf(u) + u" دارد که در فايل بيمه حرف ديگري خوانده مي شود"_s;
        // The code page's own bytes and the close characters it writes for
        // Persian digits and letter forms pass; anything else would be a "?".
        if (u != u'?' && (u > 0xFFFF || !encodable(char16_t(u))))
            return u"نويسه "_s + codeOf(u) + u" دارد که در کد صفحه فايل بيمه نيست"_s;
    }
    return {};
}
