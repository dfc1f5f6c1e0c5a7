#pragma once

#include <QString>
#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

// UTF-8 XML built in a growing buffer, with the escapes a workbook's XML needs.
// It is the hot loop of writing an .xlsx, so it writes straight into its buffer.
class XmlOut {
public:
    void append(std::string_view s)
    {
        std::memcpy(room(s.size()), s.data(), s.size());
        m_size += s.size();
    }
    void appendInt(long long v);
    // The shortest text that reads back as the same double ("7", "12.5",
    // "1e-07"); whole numbers as digits.
    void appendNumber(double v);
    // A column's letters, A for 0 to XFD for 16383.
    void appendColumn(int column);
    // Text as element content: &, < and > as entities; characters XML cannot
    // carry (controls other than tab and line feed, the carriage return, which
    // a parser would turn into a line feed, U+FFFE and U+FFFF) in Excel's
    // escape "_xHHHH_", and an underscore that would read as the start of such
    // an escape as "_x005F_". A lone surrogate becomes U+FFFD.
    void appendText(const QString &text);
    // Text as an attribute value: the entities of appendText and the quote;
    // tab, line feed and carriage return as character references, which an
    // attribute keeps; the underscore as it is.
    void appendAttribute(const QString &text);

    const char *data() const { return m_bytes.data(); }
    size_t size() const { return m_size; }
    void clear() { m_size = 0; }

private:
    std::vector<char> m_bytes;
    size_t m_size = 0;

    // Room for n more bytes; the caller writes and then moves m_size itself.
    char *room(size_t n)
    {
        if (m_size + n > m_bytes.size())
            m_bytes.resize(std::max(m_bytes.size() * 2, m_size + n + 4096));
        return m_bytes.data() + m_size;
    }
    void appendEscaped(const QString &text, bool attribute);
};
