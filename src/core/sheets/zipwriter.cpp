/*
 * Compresses data into raw deflate streams in memory and writes them as zip entries with 32-bit
 * sizes and offsets. Deflater::write updates the CRC and length along with the compressed bytes,
 * which its finish hands over; storedBlock and crcAfter let a separately made first piece stand
 * before such a stream. In ZipWriter, add and addDeflated both go through addEntry, which writes
 * an entry and remembers its offset. ZipWriter::finish builds the central directory from those
 * records, so it comes after the last entry.
 */
#include "sheets/zipwriter.h"

#include "base/apperror.h"
#include "data/writeall.h"
#include "sheets/sheeterrors.h"

#include <QIODevice>
#include <QtEndian>
#include <limits>
#include <zlib.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The largest value of a 32-bit zip field; sizes are compared with it before a cast could wrap
// them.
constexpr uint64_t kZipLimit = std::numeric_limits<uint32_t>::max();

[[noreturn]] void tooLarge()
{
    throw AppError(u"فايل اکسل بيش از 4 گيگابايت مي شود و ساخته نشد"_s);
}

// Little-endian fields of the zip records.
class Record {
public:
    Record &u16(uint32_t v)
    {
        char b[2];
        qToLittleEndian(quint16(v), b);
        m_bytes.append(b, 2);
        return *this;
    }
    Record &u32(uint32_t v)
    {
        char b[4];
        qToLittleEndian(quint32(v), b);
        m_bytes.append(b, 4);
        return *this;
    }
    Record &bytes(QByteArrayView v)
    {
        m_bytes.append(v);
        return *this;
    }
    const QByteArray &data() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Years since 1980 from bit 9, the month from bit 5, the day below: 0, 1 and 1 give 33.
constexpr uint32_t kDosDate = (0 << 9) | (1 << 5) | 1; // 1980-01-01
constexpr uint16_t kVersion = 20;                      // 2.0: deflate
constexpr uint16_t kStored = 0;
constexpr uint16_t kDeflate = 8;

} // namespace

Deflater::Deflater(int level) : m_z(std::make_unique<z_stream_s>())
{
    // Raw deflate with the default window and memory.
    if (deflateInit2(m_z.get(), level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw AppError(u"فايل اکسل ساخته نشد (حافظه کافي نيست)"_s);
    m_crc = uint32_t(crc32(0, nullptr, 0));
}

Deflater::~Deflater()
{
    deflateEnd(m_z.get());
}

void Deflater::run(int flush)
{
    for (;;) {
        // deflateBound's margin for what is pending, at least 64 KiB more room.
        const qsizetype room = qsizetype(deflateBound(m_z.get(), m_z->avail_in)) + 65536;
        // Output goes after what m_out already holds. With 1000 bytes there, 70000 of room and
        // 60000 left unused, the size ends at 11000. The pointer is set anew each round because
        // resize may move the buffer.
        const qsizetype at = m_out.size();
        m_out.resize(at + room);
        m_z->next_out = reinterpret_cast<Bytef *>(m_out.data() + at);
        m_z->avail_out = uInt(room);
        const int result = deflate(m_z.get(), flush);
        m_out.resize(at + room - qsizetype(m_z->avail_out));
        if (result == Z_STREAM_ERROR)
            throw AppError(u"فايل اکسل ساخته نشد : خطاي فشرده سازي"_s);
        // A full output buffer may mean that zlib holds more, so the loop goes on until space is
        // left over; Z_FINISH must also reach Z_STREAM_END.
        if (m_z->avail_in == 0 && m_z->avail_out != 0 && (flush != Z_FINISH || result == Z_STREAM_END))
            return;
    }
}

void Deflater::write(const char *data, size_t size)
{
    m_crc = uint32_t(crc32_z(m_crc, reinterpret_cast<const Bytef *>(data), size));
    m_size += size;
    // zlib only reads the input, hence the cast. run returns once all of it is consumed, so the
    // caller's buffer need not outlive the call.
    m_z->next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
    m_z->avail_in = uInt(size);
    run(Z_NO_FLUSH);
}

QByteArray Deflater::finish()
{
    m_z->next_in = nullptr;
    m_z->avail_in = 0;
    run(Z_FINISH);
    return std::exchange(m_out, {});
}

QByteArray Deflater::storedBlock(QByteArrayView text, uint32_t &crc)
{
    Q_ASSERT(text.size() <= 0xFFFF);
    crc = uint32_t(crc32_z(crc32(0, nullptr, 0), reinterpret_cast<const Bytef *>(text.data()), size_t(text.size())));
    // The block header: not the last block, stored; then LEN and its complement.
    Record block;
    // Five bytes of text give 00, 05 00, FA FF and then the text. The block ends on a byte
    // boundary, so another stream can be joined by plain concatenation.
    block.bytes(QByteArrayView("\0", 1)).u16(uint32_t(text.size())).u16(~uint32_t(text.size()) & 0xFFFF).bytes(text);
    return block.data();
}

uint32_t Deflater::crcAfter(uint32_t firstCrc) const
{
    // zlib takes the length as z_off_t, 32 bits on some systems.
    if (m_size > uint64_t(std::numeric_limits<z_off_t>::max()))
        tooLarge();
    return uint32_t(crc32_combine(firstCrc, m_crc, z_off_t(m_size)));
}

void ZipWriter::put(QByteArrayView bytes)
{
    if (writeAll(m_out, bytes) != bytes.size())
        throw sheeterrors::notWritten(m_path, m_out.errorString());
    m_at += uint64_t(bytes.size());
}

void ZipWriter::add(const char *name, QByteArrayView data)
{
    const auto crc =
        uint32_t(crc32_z(crc32(0, nullptr, 0), reinterpret_cast<const Bytef *>(data.data()), size_t(data.size())));
    if (uint64_t(data.size()) > kZipLimit)
        tooLarge();
    addEntry({QByteArray(name), kStored, crc, uint32_t(data.size()), uint32_t(data.size()), 0}, {data});
}

void ZipWriter::addDeflated(const char *name, const QList<QByteArray> &pieces, uint32_t crc, uint64_t size)
{
    uint64_t compressed = 0;
    QList<QByteArrayView> views;
    for (const QByteArray &p : pieces) {
        compressed += uint64_t(p.size());
        views.append(p);
    }
    if (size > kZipLimit || compressed > kZipLimit)
        tooLarge();
    addEntry({QByteArray(name), kDeflate, crc, uint32_t(compressed), uint32_t(size), 0}, views);
}

void ZipWriter::addEntry(Entry e, const QList<QByteArrayView> &pieces)
{
    // The end record counts entries in 16 bits: 65535 are accepted, the next is refused.
    if (m_at > kZipLimit || m_entries.size() >= 0xFFFF)
        tooLarge();
    // Taken before put moves m_at, since the directory must point at the local header.
    e.offset = uint32_t(m_at);
    Record local;
    local.u32(0x04034b50).u16(kVersion).u16(0).u16(e.method).u16(0).u16(kDosDate);
    local.u32(e.crc).u32(e.compressed).u32(e.size).u16(uint32_t(e.name.size())).u16(0).bytes(e.name);
    put(local.data());
    for (QByteArrayView p : pieces)
        put(p);
    m_entries.append(e);
}

void ZipWriter::finish()
{
    const uint64_t start = m_at;
    for (const Entry &e : m_entries) {
        Record central;
        central.u32(0x02014b50).u16(kVersion).u16(kVersion).u16(0).u16(e.method).u16(0).u16(kDosDate);
        central.u32(e.crc).u32(e.compressed).u32(e.size).u16(uint32_t(e.name.size())).u16(0).u16(0);
        central.u16(0).u16(0).u32(0).u32(e.offset).bytes(e.name);
        put(central.data());
    }
    // Checked after the directory is written, so the one test covers both its start and its
    // length.
    if (m_at > kZipLimit)
        tooLarge();
    const auto count = uint32_t(m_entries.size());
    Record end;
    end.u32(0x06054b50).u16(0).u16(0).u16(count).u16(count).u32(uint32_t(m_at - start)).u32(uint32_t(start)).u16(0);
    put(end.data());
}
