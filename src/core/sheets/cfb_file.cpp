#include "sheets/cfb_file.h"

#include "sheets/sheeterrors.h"

#include <QtEndian>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr uint32_t kMaxRegularSector = 0xFFFFFFFA;
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFreeSector = 0xFFFFFFFF;
constexpr uint32_t kNoStream = 0xFFFFFFFF;

uint16_t u16(const uint8_t *p)
{
    return qFromLittleEndian<uint16_t>(p);
}
uint32_t u32(const uint8_t *p)
{
    return qFromLittleEndian<uint32_t>(p);
}
uint64_t u64(const uint8_t *p)
{
    return qFromLittleEndian<uint64_t>(p);
}

[[noreturn]] void fail(const char *detail)
{
    throw sheeterrors::damaged(QString::fromLatin1(detail));
}

} // namespace

bool CfbFile::hasSignature(const QByteArray &bytes)
{
    return bytes.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1"));
}

CfbFile::CfbFile(const QByteArray &bytes) : m_bytes(bytes)
{
    readHeader();
    readFat();
    readDirectory();
    readMiniStream();
    collectRootStreams();
}

void CfbFile::readHeader()
{
    if (!hasSignature(m_bytes) || m_bytes.size() < 512)
        fail("compound file header");
    const auto *h = reinterpret_cast<const uint8_t *>(m_bytes.constData());
    const uint16_t sectorShift = u16(h + 0x1E);
    const uint16_t miniShift = u16(h + 0x20);
    // Version 3 files use 512-byte sectors, version 4 files 4096-byte ones;
    // anything else cannot be laid out sensibly.
    if (sectorShift != 9 && sectorShift != 12)
        fail("compound file sector size");
    if (miniShift != 6)
        fail("compound file mini sector size");
    m_sectorSize = 1u << sectorShift;
    m_miniSectorSize = 1u << miniShift;
    m_fatSectors = u32(h + 0x2C);
    m_firstDirSector = u32(h + 0x30);
    m_miniCutoff = u32(h + 0x38);
    m_firstMiniFatSector = u32(h + 0x3C);
    m_miniFatSectors = u32(h + 0x40);
    m_firstDifatSector = u32(h + 0x44);
    m_difatSectors = u32(h + 0x48);
    if (m_miniCutoff != 4096)
        fail("compound file mini stream cutoff");
}

const uint8_t *CfbFile::sector(uint32_t index) const
{
    if (index > kMaxRegularSector)
        return nullptr;
    const uint64_t offset = (uint64_t(index) + 1) * m_sectorSize;
    // A writer may leave the last sector short: read it as far as it goes and
    // let the stream size decide whether anything is missing.
    if (offset >= uint64_t(m_bytes.size()))
        return nullptr;
    return reinterpret_cast<const uint8_t *>(m_bytes.constData()) + offset;
}

void CfbFile::readFat()
{
    const uint64_t sectorsInFile = uint64_t(m_bytes.size()) / m_sectorSize + 1;
    if (m_fatSectors == 0 || m_fatSectors > sectorsInFile)
        fail("compound file allocation table size");

    // The sector numbers of the table: 109 in the header, the rest in a chain
    // of DIFAT sectors, each ending with the number of the next.
    std::vector<uint32_t> fatSectorList;
    fatSectorList.reserve(m_fatSectors);
    const auto *h = reinterpret_cast<const uint8_t *>(m_bytes.constData());
    for (uint32_t i = 0; i < 109 && fatSectorList.size() < m_fatSectors; ++i)
        fatSectorList.push_back(u32(h + 0x4C + 4 * i));
    const uint32_t perDifat = m_sectorSize / 4 - 1;
    uint32_t next = m_firstDifatSector;
    uint64_t difatRead = 0;
    while (fatSectorList.size() < m_fatSectors) {
        const uint8_t *s = sector(next);
        if (!s || ++difatRead > sectorsInFile)
            fail("compound file DIFAT chain");
        for (uint32_t i = 0; i < perDifat && fatSectorList.size() < m_fatSectors; ++i)
            fatSectorList.push_back(u32(s + 4 * i));
        next = u32(s + 4 * perDifat);
    }

    const uint32_t perSector = m_sectorSize / 4;
    m_fat.reserve(size_t(m_fatSectors) * perSector);
    for (uint32_t number : fatSectorList) {
        const uint8_t *s = sector(number);
        if (!s)
            fail("compound file allocation table sector");
        const qsizetype available = m_bytes.size() - (s - reinterpret_cast<const uint8_t *>(m_bytes.constData()));
        for (uint32_t i = 0; i < perSector; ++i)
            m_fat.push_back(qsizetype(4 * i + 4) <= available ? u32(s + 4 * i) : kFreeSector);
    }
}

std::vector<uint32_t> CfbFile::chain(uint32_t start, const std::vector<uint32_t> &table, const char *what) const
{
    // Each sector may appear once: a chain that comes back to a sector it
    // already passed is a loop, and the walk stops with an error.
    std::vector<uint32_t> sectors;
    std::vector<bool> seen(table.size(), false);
    uint32_t current = start;
    while (current != kEndOfChain) {
        if (current >= table.size() || seen[current])
            fail(what);
        seen[current] = true;
        sectors.push_back(current);
        current = table[current];
    }
    return sectors;
}

QByteArray CfbFile::readRegular(uint32_t start, uint64_t size) const
{
    if (size > uint64_t(m_bytes.size()))
        fail("compound file stream size");
    QByteArray out;
    out.reserve(qsizetype(size));
    for (uint32_t number : chain(start, m_fat, "compound file sector chain")) {
        if (uint64_t(out.size()) >= size)
            break;
        const uint8_t *s = sector(number);
        if (!s)
            fail("compound file sector beyond the end");
        const qsizetype available = m_bytes.size() - (s - reinterpret_cast<const uint8_t *>(m_bytes.constData()));
        const qsizetype take =
            qsizetype(std::min<uint64_t>({m_sectorSize, size - uint64_t(out.size()), uint64_t(available)}));
        out.append(reinterpret_cast<const char *>(s), take);
    }
    if (uint64_t(out.size()) < size)
        fail("compound file stream shorter than its size");
    return out;
}

QByteArray CfbFile::readMini(uint32_t start, uint64_t size) const
{
    if (size > uint64_t(m_miniStream.size()))
        fail("compound file mini stream size");
    QByteArray out;
    out.reserve(qsizetype(size));
    for (uint32_t number : chain(start, m_miniFat, "compound file mini sector chain")) {
        if (uint64_t(out.size()) >= size)
            break;
        const uint64_t offset = uint64_t(number) * m_miniSectorSize;
        if (offset >= uint64_t(m_miniStream.size()))
            fail("compound file mini sector beyond the mini stream");
        const qsizetype take = qsizetype(std::min<uint64_t>(
            {m_miniSectorSize, size - uint64_t(out.size()), uint64_t(m_miniStream.size()) - offset}));
        out.append(m_miniStream.constData() + offset, take);
    }
    if (uint64_t(out.size()) < size)
        fail("compound file mini stream shorter than its size");
    return out;
}

void CfbFile::readDirectory()
{
    const std::vector<uint32_t> sectors = chain(m_firstDirSector, m_fat, "compound file directory chain");
    const uint32_t perSector = m_sectorSize / 128;
    m_entries.reserve(sectors.size() * perSector);
    for (uint32_t number : sectors) {
        const uint8_t *s = sector(number);
        if (!s)
            fail("compound file directory sector");
        const qsizetype available = m_bytes.size() - (s - reinterpret_cast<const uint8_t *>(m_bytes.constData()));
        for (uint32_t i = 0; i < perSector && qsizetype(128 * (i + 1)) <= available; ++i) {
            const uint8_t *e = s + 128 * i;
            Entry entry;
            const uint16_t nameBytes = std::min<uint16_t>(u16(e + 0x40), 64);
            const int chars = nameBytes >= 2 ? nameBytes / 2 - 1 : 0;
            for (int c = 0; c < chars; ++c)
                entry.name.append(QChar(u16(e + 2 * c)));
            entry.type = e[0x42];
            entry.left = u32(e + 0x44);
            entry.right = u32(e + 0x48);
            entry.child = u32(e + 0x4C);
            entry.start = u32(e + 0x74);
            entry.size = u64(e + 0x78);
            // Version 3 files keep only 32 bits of the size; some writers leave
            // garbage in the upper half.
            if (m_sectorSize == 512)
                entry.size &= 0xFFFFFFFFu;
            m_entries.push_back(entry);
        }
    }
    if (m_entries.empty() || m_entries[0].type != 5)
        fail("compound file root entry");
}

void CfbFile::readMiniStream()
{
    const Entry &root = m_entries[0];
    if (root.size == 0)
        return;
    m_miniStream = readRegular(root.start, root.size);
    if (m_miniFatSectors == 0)
        return;
    for (uint32_t number : chain(m_firstMiniFatSector, m_fat, "compound file mini allocation table chain")) {
        const uint8_t *s = sector(number);
        if (!s)
            fail("compound file mini allocation table sector");
        const qsizetype available = m_bytes.size() - (s - reinterpret_cast<const uint8_t *>(m_bytes.constData()));
        for (uint32_t i = 0; i < m_sectorSize / 4; ++i)
            m_miniFat.push_back(qsizetype(4 * i + 4) <= available ? u32(s + 4 * i) : kFreeSector);
    }
}

void CfbFile::collectRootStreams()
{
    // The children of a storage sit in a binary tree; walk it with a visited
    // mark per entry so that a damaged tree cannot loop.
    std::vector<bool> seen(m_entries.size(), false);
    std::vector<uint32_t> pending{m_entries[0].child};
    while (!pending.empty()) {
        const uint32_t index = pending.back();
        pending.pop_back();
        if (index == kNoStream)
            continue;
        if (index >= m_entries.size() || seen[index])
            fail("compound file directory tree");
        seen[index] = true;
        const Entry &entry = m_entries[index];
        if (entry.type == 2)
            m_rootStreams.push_back(index);
        pending.push_back(entry.left);
        pending.push_back(entry.right);
    }
}

const CfbFile::Entry *CfbFile::find(const QString &name) const
{
    for (uint32_t index : m_rootStreams) {
        if (m_entries[index].name.compare(name, Qt::CaseInsensitive) == 0)
            return &m_entries[index];
    }
    return nullptr;
}

QStringList CfbFile::streamNames() const
{
    QStringList names;
    for (uint32_t index : m_rootStreams)
        names.append(m_entries[index].name);
    return names;
}

bool CfbFile::hasStream(const QString &name) const
{
    return find(name) != nullptr;
}

QByteArray CfbFile::streamInPlace(const QString &name) const
{
    const Entry *entry = find(name);
    if (!entry || entry->size < m_miniCutoff || entry->size > uint64_t(m_bytes.size()))
        return stream(name);
    const std::vector<uint32_t> sectors = chain(entry->start, m_fat, "compound file sector chain");
    const uint64_t needed = (entry->size + m_sectorSize - 1) / m_sectorSize;
    if (sectors.size() < needed)
        return stream(name);
    for (uint64_t i = 1; i < needed; ++i) {
        if (sectors[i] != sectors[i - 1] + 1)
            return stream(name);
    }
    const uint8_t *first = sector(sectors[0]);
    const auto *begin = reinterpret_cast<const uint8_t *>(m_bytes.constData());
    if (!first || uint64_t(first - begin) + entry->size > uint64_t(m_bytes.size()))
        return stream(name);
    return QByteArray::fromRawData(reinterpret_cast<const char *>(first), qsizetype(entry->size));
}

QByteArray CfbFile::stream(const QString &name) const
{
    const Entry *entry = find(name);
    if (!entry)
        throw sheeterrors::damaged(u"compound file stream %1 is missing"_s.arg(name));
    if (entry->size == 0)
        return {};
    if (entry->size < m_miniCutoff)
        return readMini(entry->start, entry->size);
    return readRegular(entry->start, entry->size);
}
