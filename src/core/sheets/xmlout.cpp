#include "sheets/xmlout.h"

#include <charconv>
#include <cmath>

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

char *hexEscape(char *p, char16_t c)
{
    *p++ = '_';
    *p++ = 'x';
    for (int shift = 12; shift >= 0; shift -= 4)
        *p++ = kHex[(c >> shift) & 0xF];
    *p++ = '_';
    return p;
}

bool isHex(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// "_x" with four hex digits and "_" from `at`: what a reader takes for an escape.
bool looksEscaped(const char16_t *s, qsizetype at, qsizetype n)
{
    if (at + 6 >= n || s[at + 1] != u'x' || s[at + 6] != u'_')
        return false;
    return isHex(s[at + 2]) && isHex(s[at + 3]) && isHex(s[at + 4]) && isHex(s[at + 5]);
}

char *entity(char *p, std::string_view e)
{
    std::memcpy(p, e.data(), e.size());
    return p + e.size();
}

} // namespace

void XmlOut::appendInt(long long v)
{
    char *p = room(24);
    m_size = size_t(std::to_chars(p, p + 24, v).ptr - m_bytes.data());
}

void XmlOut::appendNumber(double v)
{
    // Whole numbers that a double holds exactly as digits, never "1e+06".
    if (v == std::trunc(v) && std::fabs(v) < 9007199254740992.0 && !(v == 0 && std::signbit(v))) {
        appendInt(static_cast<long long>(v));
        return;
    }
    char *p = room(32);
    m_size = size_t(std::to_chars(p, p + 32, v, std::chars_format::general).ptr - m_bytes.data());
}

void XmlOut::appendColumn(int column)
{
    char letters[4];
    int n = 0;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters[n++] = char('A' + (c - 1) % 26);
    char *p = room(4);
    while (n > 0)
        *p++ = letters[--n];
    m_size = size_t(p - m_bytes.data());
}

void XmlOut::appendText(const QString &text)
{
    appendEscaped(text, false);
}

void XmlOut::appendAttribute(const QString &text)
{
    appendEscaped(text, true);
}

void XmlOut::appendEscaped(const QString &text, bool attribute)
{
    const auto *s = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype n = text.size();
    char *p = room(size_t(n) * 7); // "_xHHHH_" is the longest a unit becomes
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c < 0x80) {
            if (c >= 0x20 && c != u'&' && c != u'<' && c != u'>' && c != u'_' && c != u'"')
                *p++ = char(c);
            else if (c == u'&')
                p = entity(p, "&amp;");
            else if (c == u'<')
                p = entity(p, "&lt;");
            else if (c == u'>')
                p = entity(p, "&gt;");
            else if (c == u'"')
                p = attribute ? entity(p, "&quot;") : (*p = '"', p + 1);
            else if (c == u'_')
                p = !attribute && looksEscaped(s, i, n) ? hexEscape(p, c) : (*p = '_', p + 1);
            else if (c == u'\t' || c == u'\n')
                p = attribute ? entity(p, c == u'\t' ? "&#9;" : "&#10;") : (*p = char(c), p + 1);
            else if (c == u'\r' && attribute)
                p = entity(p, "&#13;");
            else
                p = hexEscape(p, c);
        } else if (c < 0x800) {
            *p++ = char(0xC0 | (c >> 6));
            *p++ = char(0x80 | (c & 0x3F));
        } else if (c >= 0xD800 && c < 0xE000) {
            char32_t u = 0xFFFD;
            if (c < 0xDC00 && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000)
                u = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(s[++i]) - 0xDC00);
            if (u > 0xFFFF) {
                *p++ = char(0xF0 | (u >> 18));
                *p++ = char(0x80 | ((u >> 12) & 0x3F));
            } else {
                *p++ = char(0xE0 | (u >> 12));
            }
            *p++ = char(0x80 | ((u >> 6) & 0x3F));
            *p++ = char(0x80 | (u & 0x3F));
        } else if (c >= 0xFFFE) {
            p = hexEscape(p, c);
        } else {
            *p++ = char(0xE0 | (c >> 12));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
            *p++ = char(0x80 | (c & 0x3F));
        }
    }
    m_size = size_t(p - m_bytes.data());
}
