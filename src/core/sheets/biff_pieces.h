#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace biff {

// The data of a record and of the CONTINUE records after it, read as one
// piece. Character data that crosses into a CONTINUE starts there with a
// fresh option byte that says whether the characters go on compressed.
// Every read returns false when the data ends before it.
class Pieces {
public:
    void add(const uint8_t *data, qsizetype size) { m_pieces.push_back({data, size}); }

    bool atEnd() const;
    bool bytes(uint8_t *out, qsizetype count);
    bool skip(qsizetype count) { return bytes(nullptr, count); }
    bool u8(uint8_t &v) { return bytes(&v, 1); }
    bool u16(uint16_t &v);
    bool u32(uint32_t &v);

    // count characters, starting in the option byte's encoding.
    bool chars(QString &out, qsizetype count, bool wide);
    // An XLUnicodeRichExtendedString (the SST form) or XLUnicodeString.
    bool string(QString &out, bool lengthIsByte = false);

    qsizetype remaining() const;

private:
    struct Piece {
        const uint8_t *data;
        qsizetype size;
    };

    // Moves past exhausted pieces.
    bool normalise();

    std::vector<Piece> m_pieces;
    size_t m_piece = 0;
    qsizetype m_offset = 0;
};

} // namespace biff
