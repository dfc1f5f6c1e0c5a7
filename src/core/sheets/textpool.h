#pragma once

#include "sheets/chunkedvector.h"

#include <QString>
#include <QStringView>
#include <cstdint>

// Many short texts kept end to end in one store, numbered from 0 in the order
// they came. A text costs its characters and four bytes, where a string of its
// own would cost an allocation of forty bytes or more besides; at() makes the
// string when the text is read.
class TextPool {
public:
    uint32_t add(QStringView text);
    QString at(uint32_t index) const;
    size_t size() const { return m_ends.size(); }

private:
    ChunkedVector<char16_t> m_chars;
    ChunkedVector<uint32_t> m_ends; // where each text ends in m_chars
};
