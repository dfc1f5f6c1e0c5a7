#include "sheets/textpool.h"

#include <limits>
#include <stdexcept>

uint32_t TextPool::add(QStringView text)
{
    // A pool is filled from one part of at most 256 MB; this cannot be reached
    // from a file, but an overflow must never wrap.
    if (m_chars.size() + size_t(text.size()) > std::numeric_limits<uint32_t>::max())
        throw std::length_error("text pool full");
    m_chars.append(text.utf16(), size_t(text.size()));
    m_ends.push_back(uint32_t(m_chars.size()));
    return uint32_t(m_ends.size() - 1);
}

QString TextPool::at(uint32_t index) const
{
    const size_t begin = index == 0 ? 0 : m_ends[index - 1];
    const size_t end = m_ends[index];
    if (begin == end)
        return {};
    QString text(qsizetype(end - begin), Qt::Uninitialized);
    m_chars.copy(begin, end - begin, reinterpret_cast<char16_t *>(text.data()));
    return text;
}
