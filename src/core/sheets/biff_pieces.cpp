#include "sheets/biff_pieces.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace biff {

bool Pieces::atEnd() const
{
    size_t p = m_piece;
    qsizetype o = m_offset;
    while (p < m_pieces.size() && o >= m_pieces[p].size) {
        ++p;
        o = 0;
    }
    return p >= m_pieces.size();
}

bool Pieces::bytes(uint8_t *out, qsizetype count)
{
    while (count > 0) {
        if (!normalise())
            return false;
        const qsizetype take = std::min(count, m_pieces[m_piece].size - m_offset);
        if (out) {
            std::memcpy(out, m_pieces[m_piece].data + m_offset, size_t(take));
            out += take;
        }
        m_offset += take;
        count -= take;
    }
    return true;
}

bool Pieces::u16(uint16_t &v)
{
    uint8_t b[2];
    if (!bytes(b, 2))
        return false;
    v = qFromLittleEndian<uint16_t>(b);
    return true;
}

bool Pieces::u32(uint32_t &v)
{
    uint8_t b[4];
    if (!bytes(b, 4))
        return false;
    v = qFromLittleEndian<uint32_t>(b);
    return true;
}

bool Pieces::chars(QString &out, qsizetype count, bool wide)
{
    out.clear();
    out.reserve(std::min<qsizetype>(count, 8224));
    while (count > 0) {
        if (m_piece >= m_pieces.size())
            return false;
        if (m_offset >= m_pieces[m_piece].size) {
            // A new CONTINUE piece: its first byte is a fresh option byte.
            ++m_piece;
            m_offset = 0;
            if (m_piece >= m_pieces.size() || m_pieces[m_piece].size < 1)
                return false;
            wide = m_pieces[m_piece].data[0] & 0x01;
            m_offset = 1;
            continue;
        }
        const Piece &piece = m_pieces[m_piece];
        const qsizetype width = wide ? 2 : 1;
        const qsizetype take = std::min(count, (piece.size - m_offset) / width);
        if (take == 0)
            return false; // half a character at the end of a piece
        const uint8_t *src = piece.data + m_offset;
        const qsizetype at = out.size();
        out.resize(at + take);
        QChar *dst = out.data() + at;
        for (qsizetype i = 0; i < take; ++i)
            dst[i] = wide ? QChar(char16_t(src[2 * i] | (src[2 * i + 1] << 8))) : QChar(char16_t(src[i]));
        m_offset += take * width;
        count -= take;
    }
    return true;
}

bool Pieces::string(QString &out, bool lengthIsByte)
{
    uint16_t count = 0;
    if (lengthIsByte) {
        uint8_t c;
        if (!u8(c))
            return false;
        count = c;
    } else if (!u16(count)) {
        return false;
    }
    uint8_t flags = 0;
    if (!u8(flags))
        return false;
    uint16_t runs = 0;
    uint32_t extSize = 0;
    if ((flags & 0x08) && !u16(runs))
        return false;
    if ((flags & 0x04) && !u32(extSize))
        return false;
    if (!chars(out, count, flags & 0x01))
        return false;
    // Formatting runs and phonetic data follow the characters; skipped.
    return skip(qsizetype(runs) * 4) && skip(qsizetype(extSize));
}

qsizetype Pieces::remaining() const
{
    qsizetype total = 0;
    for (size_t p = m_piece; p < m_pieces.size(); ++p)
        total += m_pieces[p].size - (p == m_piece ? m_offset : 0);
    return total;
}

bool Pieces::normalise()
{
    while (m_piece < m_pieces.size() && m_offset >= m_pieces[m_piece].size) {
        ++m_piece;
        m_offset = 0;
    }
    return m_piece < m_pieces.size();
}

} // namespace biff
