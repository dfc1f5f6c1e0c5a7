/*
 * Builds a compound file image in memory from a tree of named streams. Adding a stream only grows
 * the node list, where a node's index later serves as its directory entry number and node 0 is the
 * root. bytes() then works in a fixed order: small streams are packed together, sector numbers are
 * assigned from the sizes, and a zero-filled buffer of the final size is filled in place. The
 * writing steps share one Layout and touch separate regions, so a change to sizes or placement
 * belongs in layOut().
 */
#include "sheets/cfbwriter.h"

#include <QtEndian>
#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t kSector = 512;
constexpr uint32_t kMiniSector = 64;
constexpr uint32_t kMiniCutoff = 4096;
constexpr uint32_t kEntriesPerFatSector = kSector / 4;
// The header's list of FAT sector numbers runs from offset 0x4C to its end: 76 + 109 * 4 = 512.
constexpr uint32_t kHeaderDifat = 109;
constexpr uint32_t kDifSect = 0xFFFFFFFC, kFatSect = 0xFFFFFFFD, kEndOfChain = 0xFFFFFFFE, kFree = 0xFFFFFFFF;
constexpr uint32_t kNoStream = 0xFFFFFFFF;

uint32_t sectorsFor(qsizetype bytes, uint32_t size)
{
    // Rounds up, so 513 bytes take two sectors of 512 and an empty stream takes none.
    return uint32_t((bytes + size - 1) / size);
}

void put16(QByteArray &out, qsizetype at, uint16_t v)
{
    qToLittleEndian<uint16_t>(v, out.data() + at);
}
void put32(QByteArray &out, qsizetype at, uint32_t v)
{
    qToLittleEndian<uint32_t>(v, out.data() + at);
}

// Siblings are ordered by name length, then by the names in upper case.
bool siblingLess(const QString &a, const QString &b)
{
    // Readers search the sibling tree by this same order, so a plain alphabetical sort would make
    // entries impossible to find.
    if (a.size() != b.size())
        return a.size() < b.size();
    return a.toUpper() < b.toUpper();
}

// Appends a chain of `count` sectors starting at `first` to a table.
void chainInto(std::vector<uint32_t> &table, uint32_t first, uint32_t count)
{
    // Three sectors from 5 give table[5] = 6, table[6] = 7 and table[7] = end of chain. The table
    // must already be long enough; a count of zero writes nothing.
    for (uint32_t i = 0; i < count; ++i)
        table[first + i] = i + 1 < count ? first + i + 1 : kEndOfChain;
}

} // namespace

int CfbWriter::child(int parent, const QString &name, bool storage)
{
    // Names match without regard to case, so a second path through the same storage reuses its
    // node.
    for (int c : m_nodes[parent].children) {
        if (m_nodes[c].name.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    }
    // A directory entry has 64 bytes for the name: 31 UTF-16 units and the terminating null.
    m_nodes.append(Node{name.left(31), storage, {}, {}});
    m_nodes[parent].children.append(int(m_nodes.size() - 1));
    return int(m_nodes.size() - 1);
}

void CfbWriter::addStream(const QString &path, const QByteArray &data)
{
    const QStringList parts = path.split(u'/');
    int node = 0;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i)
        node = child(node, parts[i], true);
    // Adding the same path again replaces the stream's data.
    m_nodes[child(node, parts.last(), false)].data = data;
}

// The small streams, each from a mini sector of its own, and their chains.
struct CfbWriter::MiniStream {
    QByteArray data;
    std::vector<uint32_t> fat;
    std::vector<uint32_t> start; // by node: the first mini sector, or the first sector of a large stream
};

// Where everything goes: regular sectors hold the FAT, the DIFAT, the mini
// FAT, the directory, the mini stream, then the large streams.
struct CfbWriter::Layout {
    uint32_t fatSectors = 0, difatSectors = 0, miniFatSectors = 0, dirSectors = 0, miniStreamSectors = 0;
    uint32_t total = 0;
    uint32_t firstDifat = 0, firstMiniFat = 0, firstDir = 0, miniStart = 0;
    std::vector<uint32_t> fat;
    std::vector<uint32_t> start; // by node, as the mini stream's, with the large streams placed

    // The header fills the first 512 bytes, so sector 0 starts at byte 512 and sector 2 at byte
    // 1536.
    static qsizetype sectorAt(uint32_t sector) { return qsizetype(sector + 1) * kSector; }
};

bool CfbWriter::isLarge(int node) const
{
    // A stream of exactly 4096 bytes is large; readers choose between the two FATs by the same
    // limit.
    return !m_nodes[node].storage && uint32_t(m_nodes[node].data.size()) >= kMiniCutoff;
}

CfbWriter::MiniStream CfbWriter::miniStream() const
{
    const uint32_t entries = uint32_t(m_nodes.size());
    MiniStream mini;
    // Storages and empty streams keep this mark; large streams have theirs replaced in layOut().
    mini.start.assign(entries, kEndOfChain);
    for (uint32_t n = 1; n < entries; ++n) {
        const Node &node = m_nodes[n];
        if (node.storage || node.data.isEmpty() || isLarge(int(n)))
            continue;
        const uint32_t count = sectorsFor(node.data.size(), kMiniSector);
        // The chain table's length before it grows is the next free mini sector number.
        mini.start[n] = uint32_t(mini.fat.size());
        mini.fat.resize(mini.fat.size() + count);
        chainInto(mini.fat, mini.start[n], count);
        mini.data += node.data;
        // Padding keeps mini sector k at byte k * 64 of the mini stream. A 100-byte stream takes
        // two mini sectors, the last 28 bytes being zeros.
        mini.data.append(QByteArray(qsizetype(count) * kMiniSector - node.data.size(), '\0'));
    }
    return mini;
}

CfbWriter::Layout CfbWriter::layOut(const MiniStream &mini) const
{
    const uint32_t entries = uint32_t(m_nodes.size());
    Layout l;
    l.miniFatSectors = sectorsFor(qsizetype(mini.fat.size()) * 4, kSector);
    l.dirSectors = sectorsFor(qsizetype(entries) * 128, kSector);
    l.miniStreamSectors = sectorsFor(mini.data.size(), kSector);
    uint32_t dataSectors = l.miniFatSectors + l.dirSectors + l.miniStreamSectors;
    for (uint32_t n = 1; n < entries; ++n) {
        if (isLarge(int(n)))
            dataSectors += sectorsFor(m_nodes[n].data.size(), kSector);
    }
    // The FAT covers itself and the DIFAT sectors too.
    for (;;) {
        // Adding FAT sectors can itself call for more FAT, so the counts are recomputed until they
        // settle. With 128 data sectors the first pass gives one FAT sector, the second counts 129
        // sectors and gives two, and the third confirms two.
        const uint32_t fat = sectorsFor(qsizetype(dataSectors + l.fatSectors + l.difatSectors) * 4, kSector);
        // The last four bytes of a DIFAT sector link to the next one, which leaves 508 bytes for
        // FAT sector numbers.
        const uint32_t difat = fat > kHeaderDifat ? sectorsFor(qsizetype(fat - kHeaderDifat) * 4, kSector - 4) : 0;
        if (fat == l.fatSectors && difat == l.difatSectors)
            break;
        l.fatSectors = fat;
        l.difatSectors = difat;
    }
    l.total = l.fatSectors + l.difatSectors + dataSectors;
    // Entries beyond the last sector in use stay marked free.
    l.fat.assign(size_t(l.fatSectors) * kEntriesPerFatSector, kFree);
    uint32_t next = 0;
    // FAT sectors come first, so FAT sector i is simply sector i. The header and the DIFAT rely on
    // this when they write i as a sector number.
    for (uint32_t i = 0; i < l.fatSectors; ++i)
        l.fat[next++] = kFatSect;
    l.firstDifat = next;
    for (uint32_t i = 0; i < l.difatSectors; ++i)
        l.fat[next++] = kDifSect;
    auto place = [&](uint32_t count) {
        // An empty part takes no sectors and starts at the end-of-chain mark, so the writers must
        // test its count before using its position.
        const uint32_t first = count ? next : kEndOfChain;
        if (count)
            chainInto(l.fat, next, count);
        next += count;
        return first;
    };
    l.firstMiniFat = place(l.miniFatSectors);
    l.firstDir = place(l.dirSectors);
    l.miniStart = place(l.miniStreamSectors);
    l.start = mini.start;
    for (uint32_t n = 1; n < entries; ++n) {
        if (isLarge(int(n)))
            l.start[n] = place(sectorsFor(m_nodes[n].data.size(), kSector));
    }
    return l;
}

void CfbWriter::writeHeader(QByteArray &out, const Layout &l)
{
    // Header fields not set here stay zero from the buffer's initial fill.
    out.replace(0, 8, QByteArray::fromHex("D0CF11E0A1B11AE1"));
    put16(out, 0x18, 0x003E);
    put16(out, 0x1A, 3);
    put16(out, 0x1C, 0xFFFE);
    // Sector sizes are stored as powers of two: 2^9 = 512 here and 2^6 = 64 for mini sectors.
    put16(out, 0x1E, 9);
    put16(out, 0x20, 6);
    put32(out, 0x2C, l.fatSectors);
    put32(out, 0x30, l.firstDir);
    put32(out, 0x38, kMiniCutoff);
    put32(out, 0x3C, l.miniFatSectors ? l.firstMiniFat : kEndOfChain);
    put32(out, 0x40, l.miniFatSectors);
    put32(out, 0x44, l.difatSectors ? l.firstDifat : kEndOfChain);
    put32(out, 0x48, l.difatSectors);
    for (uint32_t i = 0; i < kHeaderDifat; ++i)
        put32(out, 0x4C + i * 4, i < l.fatSectors ? i : kFree);
}

// The DIFAT sectors, the FAT and the mini FAT.
void CfbWriter::writeFat(QByteArray &out, const Layout &l, const MiniStream &mini)
{
    // DIFAT sectors: 127 FAT sector numbers each, then the next DIFAT sector.
    for (uint32_t d = 0; d < l.difatSectors; ++d) {
        const qsizetype at = Layout::sectorAt(l.firstDifat + d);
        for (uint32_t i = 0; i < 127; ++i) {
            // The numbering goes on from the header's 109 entries: the first DIFAT sector starts
            // at FAT sector 109, the second at 236.
            const uint32_t f = kHeaderDifat + d * 127 + i;
            put32(out, at + i * 4, f < l.fatSectors ? f : kFree);
        }
        put32(out, at + 508, d + 1 < l.difatSectors ? l.firstDifat + d + 1 : kEndOfChain);
    }
    for (size_t i = 0; i < l.fat.size(); ++i)
        put32(out, Layout::sectorAt(0) + qsizetype(i) * 4, l.fat[i]);
    // Unused entries must be filled as free, since a zero would read as a link to mini sector 0.
    std::vector<uint32_t> miniFatPadded(size_t(l.miniFatSectors) * kEntriesPerFatSector, kFree);
    std::copy(mini.fat.begin(), mini.fat.end(), miniFatPadded.begin());
    for (size_t i = 0; i < miniFatPadded.size(); ++i)
        put32(out, Layout::sectorAt(l.firstMiniFat) + qsizetype(i) * 4, miniFatPadded[i]);
}

void CfbWriter::writeStreams(QByteArray &out, const Layout &l, const MiniStream &mini) const
{
    if (l.miniStreamSectors)
        out.replace(Layout::sectorAt(l.miniStart), mini.data.size(), mini.data);
    for (int n = 1; n < m_nodes.size(); ++n) {
        // The replacement has the length of what it overwrites, so the buffer keeps its size and
        // the rest of the last sector stays zero.
        if (isLarge(n))
            out.replace(Layout::sectorAt(l.start[size_t(n)]), m_nodes[n].data.size(), m_nodes[n].data);
    }
}

// Each storage's children as a balanced tree (all black).
void CfbWriter::writeDirectory(QByteArray &out, const Layout &l, const MiniStream &mini) const
{
    const uint32_t entries = uint32_t(m_nodes.size());
    std::vector<uint32_t> left(entries, kNoStream), right(entries, kNoStream), childOf(entries, kNoStream);
    for (uint32_t n = 0; n < entries; ++n) {
        QList<int> kids = m_nodes[n].children;
        std::sort(kids.begin(), kids.end(),
                  [this](int a, int b) { return siblingLess(m_nodes[a].name, m_nodes[b].name); });
        // The middle child becomes the root of its range and the halves become its subtrees.
        // Children A, B, C in sorted order give B with A on the left and C on the right; an empty
        // range gives no link.
        auto build = [&](auto &self, qsizetype from, qsizetype to) -> uint32_t {
            if (from >= to)
                return kNoStream;
            const qsizetype mid = (from + to) / 2;
            const uint32_t node = uint32_t(kids[mid]);
            left[node] = self(self, from, mid);
            right[node] = self(self, mid + 1, to);
            return node;
        };
        childOf[n] = build(build, 0, kids.size());
    }
    const qsizetype dirAt = Layout::sectorAt(l.firstDir);
    // Covers the unused slots of the last directory sector too, because their links must say
    // "none" rather than entry 0. Five nodes take two sectors, so three of the eight slots are
    // unused.
    for (uint32_t n = 0; n < qsizetype(l.dirSectors) * 4; ++n) {
        const qsizetype at = dirAt + qsizetype(n) * 128;
        put32(out, at + 68, n < entries ? left[n] : kNoStream);
        put32(out, at + 72, n < entries ? right[n] : kNoStream);
        put32(out, at + 76, n < entries ? childOf[n] : kNoStream);
        if (n >= entries)
            continue;
        const Node &node = m_nodes[n];
        for (qsizetype i = 0; i < node.name.size(); ++i)
            put16(out, at + i * 2, node.name[i].unicode());
        // The length is in bytes and counts the terminating null: "Root Entry" gives 22.
        put16(out, at + 64, uint16_t((node.name.size() + 1) * 2));
        out[at + 66] = char(n == 0 ? 5 : node.storage ? 1 : 2);
        out[at + 67] = 1; // black
        if (n == 0) {
            // The root entry's start and size describe the mini stream, through which the small
            // streams are found.
            put32(out, at + 116, l.miniStreamSectors ? l.miniStart : kEndOfChain);
            put32(out, at + 120, uint32_t(mini.data.size()));
        } else if (!node.storage) {
            // This is a mini sector number for a small stream and a regular sector number for a
            // large one; the size below tells readers which.
            put32(out, at + 116, node.data.isEmpty() ? kEndOfChain : l.start[n]);
            put32(out, at + 120, uint32_t(node.data.size()));
        }
    }
}

QByteArray CfbWriter::bytes() const
{
    const MiniStream mini = miniStream();
    const Layout layout = layOut(mini);
    // The extra sector is the header, which the layout's total leaves out.
    QByteArray out(qsizetype(layout.total + 1) * kSector, '\0');
    writeHeader(out, layout);
    writeFat(out, layout, mini);
    writeStreams(out, layout, mini);
    writeDirectory(out, layout, mini);
    return out;
}
