#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

// A vector of plain values that grows a block at a time. A large store never
// holds two copies of itself while it grows, as one contiguous vector does
// when it moves to a buffer twice the size, and leaves at most one block
// partly unused.
template <typename T, unsigned BlockBits = 16> class ChunkedVector {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    static constexpr size_t blockSize = size_t(1) << BlockBits;

    void push_back(const T &value)
    {
        // The block is added out of line: the common push is a store and a count.
        if (m_size == m_blocks.size() * blockSize) [[unlikely]]
            addBlock();
        (*this)[m_size++] = value;
    }

    // Appends `count` values, crossing into new blocks as they fill.
    void append(const T *values, size_t count)
    {
        while (count > 0) {
            if (m_size == m_blocks.size() * blockSize)
                addBlock();
            const size_t take = std::min(count, blockSize - (m_size & (blockSize - 1)));
            std::memcpy(&(*this)[m_size], values, take * sizeof(T));
            m_size += take;
            values += take;
            count -= take;
        }
    }

    // Copies the `count` values from `begin` on into `out`.
    void copy(size_t begin, size_t count, T *out) const
    {
        while (count > 0) {
            const size_t take = std::min(count, blockSize - (begin & (blockSize - 1)));
            std::memcpy(out, &(*this)[begin], take * sizeof(T));
            begin += take;
            out += take;
            count -= take;
        }
    }

    T &operator[](size_t i) { return m_blocks[i >> BlockBits][i & (blockSize - 1)]; }
    const T &operator[](size_t i) const { return m_blocks[i >> BlockBits][i & (blockSize - 1)]; }
    const T &back() const { return (*this)[m_size - 1]; }
    T &back() { return (*this)[m_size - 1]; }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    void clear()
    {
        m_blocks.clear();
        m_size = 0;
    }

private:
    [[gnu::noinline]] void addBlock() { m_blocks.push_back(std::make_unique_for_overwrite<T[]>(blockSize)); }

    std::vector<std::unique_ptr<T[]>> m_blocks;
    size_t m_size = 0;
};
