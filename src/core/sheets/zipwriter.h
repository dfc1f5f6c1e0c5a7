#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

class QIODevice;
struct z_stream_s;

// A raw deflate stream (no zlib or gzip wrapper, as a zip entry holds it) that
// compresses what it is given into memory as it comes, with the CRC-32 and the
// length of the input for the entry's header.
class Deflater {
public:
    explicit Deflater(int level);
    ~Deflater();
    Deflater(const Deflater &) = delete;
    Deflater &operator=(const Deflater &) = delete;

    void write(const char *data, size_t size);
    // Ends the stream with its final block.
    QByteArray finish();

    uint32_t crc() const { return m_crc; }
    // A short text (under 64 KiB) as an uncompressed block that is not the
    // last, so that a stream may follow it as the rest of the same entry; with
    // the CRC-32 of the text.
    static QByteArray storedBlock(QByteArrayView text, uint32_t &crc);
    // The CRC-32 of a text of that CRC followed by this stream's input.
    uint32_t crcAfter(uint32_t firstCrc) const;
    uint64_t size() const { return m_size; }

private:
    std::unique_ptr<z_stream_s> m_z;
    QByteArray m_out;
    uint32_t m_crc = 0;
    uint64_t m_size = 0;
    void run(int flush);
};

// A zip archive written front to back to a device: entries, then the central
// directory. Dates are fixed (1980-01-01), so the same content gives the same
// bytes. Past 4 GiB an entry or the archive is refused: an .xlsx that large is
// beyond what a payroll office writes, and Excel would not open it either.
class ZipWriter {
public:
    // `path` names the file in the message of a failed write; empty for memory.
    ZipWriter(QIODevice &out, const QString &path) : m_out(out), m_path(path) {}

    // An entry stored as it is: the small parts, which deflate would hardly shrink.
    void add(const char *name, QByteArrayView data);
    // An entry already deflated: `pieces` make one raw deflate stream of `size`
    // bytes whose CRC-32 is `crc`.
    void addDeflated(const char *name, const QList<QByteArray> &pieces, uint32_t crc, uint64_t size);
    // The central directory and its end record.
    void finish();

private:
    struct Entry {
        QByteArray name;
        uint16_t method;
        uint32_t crc, compressed, size, offset;
    };
    QIODevice &m_out;
    QString m_path;
    QList<Entry> m_entries;
    uint64_t m_at = 0;
    void put(QByteArrayView bytes);
    void addEntry(Entry e, const QList<QByteArrayView> &pieces);
};
