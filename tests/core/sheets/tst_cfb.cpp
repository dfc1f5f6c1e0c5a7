// The compound-file reader: the allocation table beyond the header's 109
// entries, the mini stream, sector sizes, and damaged files (loops in a
// chain or in the directory tree, cut files) that must fail cleanly.
#include "sheets/cfb_file.h"
#include "sheets/compoundfile.h"
#include "sheets/sheeterrors.h"

#include <QTest>
#include <QtEndian>

#include <map>

using namespace Qt::Literals::StringLiterals;

namespace {

// These markers are the four highest 32-bit values, so in the table they cannot be mistaken for
// the number of a next sector in files of this size.
constexpr uint32_t kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFatSect = 0xFFFFFFFD, kDifSect = 0xFFFFFFFC;

// The offset counts bytes and the value is stored little-endian on any host. Nothing checks the
// range, so all four bytes must already exist. The non-const data() detaches a shared array, which
// is why the damaged copies below leave the good file intact.
void put32(QByteArray &b, qsizetype at, uint32_t v)
{
    qToLittleEndian<uint32_t>(v, b.data() + at);
}
void put16(QByteArray &b, qsizetype at, uint16_t v)
{
    qToLittleEndian<uint16_t>(v, b.data() + at);
}

// Builds a compound file: streams under 4096 bytes go to the mini stream.
// The children of the root are chained through right siblings.
struct Built {
    QByteArray bytes;
    // Sector numbers leave out the header, so sector n starts at byte (n + 1) * sector size.
    uint32_t firstFatSector = 0; // to damage the table in tests
    uint32_t directorySector = 0;
    // For a stream in the mini stream this is a 64-byte mini sector number, not a file sector; for
    // an empty stream it is kEnd.
    std::map<QString, uint32_t> starts;
};

// Sectors are laid down in this order: large streams in name order, mini stream, mini table,
// directory, allocation table, DIFAT. The table must come after the rest because its length
// depends on how many sectors there are, and the header is written last because it points at all
// of them.
Built build(const std::map<QString, QByteArray> &streams, int sectorShift = 9)
{
    // The number of 4-byte table entries in a sector: 128 for 512-byte sectors, 1024 for 4096-byte
    // ones.
    const uint32_t ss = 1u << sectorShift, per = ss / 4;
    std::vector<QByteArray> sectors;
    std::vector<uint32_t> fat;
    // Appends the data as one run of sectors and returns the number of the first. Each sector gets
    // its table entry at the same moment, so that sectors and fat keep equal lengths; a sector
    // added without an entry would shift every later chain.
    auto allocate = [&](const QByteArray &data) -> uint32_t {
        if (data.isEmpty())
            return kEnd;
        const uint32_t first = uint32_t(sectors.size());
        for (qsizetype at = 0; at < data.size(); at += ss) {
            QByteArray s = data.mid(at, ss);
            s.resize(ss, '\0');
            sectors.push_back(s);
            // The sector is already pushed, so sectors.size() is the number of the next one. 1000
            // bytes starting at sector 0 give the entries 1, kEnd.
            fat.push_back(at + ss < data.size() ? uint32_t(sectors.size()) : kEnd);
        }
        return first;
    };
    Built built;
    QByteArray mini;
    std::vector<uint32_t> miniFat;
    std::map<QString, std::pair<uint32_t, bool>> where;
    for (const auto &[name, data] : streams) {
        // The limit must agree with the 4096 written to the header at 0x38, by which a reader
        // chooses between the two kinds of storage. Empty streams take the other branch and get no
        // sector at all.
        if (data.size() < 4096 && !data.isEmpty()) {
            const uint32_t first = uint32_t(mini.size() / 64);
            // mini does not grow until the loop is over, so its size still marks this stream's
            // start. 300 bytes in an empty mini stream give 1, 2, 3, 4, kEnd.
            for (qsizetype at = 0; at < data.size(); at += 64)
                miniFat.push_back(at + 64 < data.size() ? uint32_t(mini.size() / 64 + at / 64 + 1) : kEnd);
            QByteArray padded = data;
            // Rounding up to whole mini sectors (300 becomes 320) keeps mini.size() / 64 exact for
            // the stream that follows.
            padded.resize((data.size() + 63) / 64 * 64, '\0');
            mini += padded;
            where[name] = {first, true};
        } else {
            where[name] = {allocate(data), false};
        }
        built.starts[name] = where[name].first;
    }
    // The mini stream is itself an ordinary chain of sectors; the root entry below carries its
    // start and size.
    const uint32_t miniStart = allocate(mini);
    QByteArray miniFatBytes(qsizetype(miniFat.size()) * 4, '\0');
    for (size_t i = 0; i < miniFat.size(); ++i)
        put32(miniFatBytes, qsizetype(i) * 4, miniFat[i]);
    const uint32_t miniFatStart = allocate(miniFatBytes);
    const uint32_t miniFatCount = uint32_t((miniFatBytes.size() + ss - 1) / ss);

    QByteArray dir(qsizetype(streams.size() + 1) * 128, '\0');
    // Fills one 128-byte directory record. The name has 64 bytes before its length field at 0x40,
    // so it may have at most 31 characters and a terminator.
    auto entry = [&](int index, const QString &name, uint8_t type, uint32_t right, uint32_t child, uint32_t start,
                     uint64_t size) {
        const qsizetype e = index * 128;
        for (int i = 0; i < name.size(); ++i)
            put16(dir, e + 2 * i, name[i].unicode());
        // The length is in bytes and counts the terminator, which the zero fill supplies: "Root
        // Entry" gives 22.
        put16(dir, e + 0x40, uint16_t(2 * name.size() + 2));
        dir[e + 0x42] = char(type);
        dir[e + 0x43] = 1;
        put32(dir, e + 0x44, kFree);
        put32(dir, e + 0x48, right);
        put32(dir, e + 0x4C, child);
        put32(dir, e + 0x74, start);
        qToLittleEndian<uint64_t>(size, dir.data() + e + 0x78);
    };
    entry(0, u"Root Entry"_s, 5, kFree, streams.empty() ? kFree : 1, miniStart, uint64_t(mini.size()));
    int index = 1;
    for (const auto &[name, data] : streams) {
        // Entry numbers start at 1, after the root, and follow the map's order; the tests that
        // patch an entry rely on this.
        entry(index, name, 2, index < int(streams.size()) ? uint32_t(index + 1) : kFree, kFree, where[name].first,
              uint64_t(data.size()));
        ++index;
    }
    built.directorySector = allocate(dir);

    // Table sectors: enough to cover every sector, themselves included.
    uint32_t fatCount = 1, difatCount = 0;
    // The table has to describe its own sectors and the DIFAT sectors too, so adding one can call
    // for another; the count grows until it covers them all. With 16652 sectors of 512 bytes
    // before it, 131 table sectors hold 16768 entries where 16784 are needed, and 132 are enough.
    for (;;) {
        // Rounds up. A DIFAT sector lists per - 1 table sectors, as its last entry links to the
        // next DIFAT sector. For 132 table sectors the 23 beyond the header fit in one.
        difatCount = fatCount > 109 ? (fatCount - 109 + per - 2) / (per - 1) : 0;
        if (uint64_t(fatCount) * per >= sectors.size() + fatCount + difatCount)
            break;
        ++fatCount;
    }
    built.firstFatSector = uint32_t(sectors.size());
    for (uint32_t i = 0; i < fatCount; ++i) {
        sectors.emplace_back(ss, '\0');
        fat.push_back(kFatSect);
    }
    const uint32_t firstDifat = uint32_t(sectors.size());
    for (uint32_t i = 0; i < difatCount; ++i) {
        sectors.emplace_back(ss, '\0');
        fat.push_back(kDifSect);
    }
    // Only spare entries at the end are added here: the loop above made sure that the table is at
    // least as long as the list of sectors.
    fat.resize(size_t(fatCount) * per, kFree);
    for (uint32_t i = 0; i < fatCount; ++i)
        for (uint32_t j = 0; j < per; ++j)
            put32(sectors[built.firstFatSector + i], j * 4, fat[i * per + j]);
    for (uint32_t d = 0; d < difatCount; ++d) {
        for (uint32_t j = 0; j < per - 1; ++j) {
            // The header lists table sectors 0 to 108, so the first DIFAT sector starts with
            // number 109.
            const uint32_t n = 109 + d * (per - 1) + j;
            put32(sectors[firstDifat + d], j * 4, n < fatCount ? built.firstFatSector + n : kFree);
        }
        put32(sectors[firstDifat + d], (per - 1) * 4, d + 1 < difatCount ? firstDifat + d + 1 : kEnd);
    }

    // The header fills a whole sector even when that is 4096 bytes; otherwise the sectors after it
    // would not start at (n + 1) * ss.
    QByteArray header(qsizetype(ss), '\0');
    header.replace(0, 8, QByteArray::fromHex("D0CF11E0A1B11AE1"));
    put16(header, 0x18, 0x3E);
    put16(header, 0x1A, sectorShift == 9 ? 3 : 4);
    put16(header, 0x1C, 0xFFFE);
    put16(header, 0x1E, uint16_t(sectorShift));
    put16(header, 0x20, 6);
    put32(header, 0x2C, fatCount);
    put32(header, 0x30, built.directorySector);
    put32(header, 0x38, 4096);
    put32(header, 0x3C, miniFatCount ? miniFatStart : kEnd);
    put32(header, 0x40, miniFatCount);
    put32(header, 0x44, difatCount ? firstDifat : kEnd);
    put32(header, 0x48, difatCount);
    for (uint32_t i = 0; i < 109; ++i)
        put32(header, 0x4C + 4 * i, i < fatCount ? built.firstFatSector + i : kFree);
    built.bytes = header;
    for (const QByteArray &s : sectors)
        built.bytes += s;
    return built;
}

// i * 31 repeats every 256 bytes, so without the i / 251 term all 512-byte sectors of a stream
// would be alike and a reader that mixed them up would still pass. The seed sets the streams apart
// from each other.
QByteArray pattern(qsizetype size, int seed)
{
    QByteArray b(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        b[i] = char((i * 31 + seed * 7 + i / 251) & 0xFF);
    return b;
}

// Reads each stream as well as opening the file, so that damage in a chain is found even if
// opening does not follow it. An empty result means that nothing was thrown; exceptions other than
// AppError pass through.
QString errorOf(const QByteArray &bytes)
{
    try {
        const CfbFile file(bytes);
        for (const QString &name : file.streamNames())
            (void)file.stream(name);
    } catch (const AppError &e) {
        return e.message();
    }
    return {};
}

} // namespace

class TestCfb : public QObject {
    Q_OBJECT

private slots:
    void readsStreams_data();
    void readsStreams();
    void damagedFilesFail_data();
    void damagedFilesFail();
    void refusesWhatIsNoWorkbook();
    void streamInPlace_data();
    void streamInPlace();
};

void TestCfb::readsStreams_data()
{
    QTest::addColumn<int>("sectorShift");
    QTest::addColumn<qsizetype>("bigSize");
    QTest::newRow("512-byte sectors") << 9 << qsizetype(20000);
    QTest::newRow("4096-byte sectors") << 12 << qsizetype(20000);
    // More than 109 table sectors: the rest are listed in DIFAT sectors.
    QTest::newRow("table beyond the header") << 9 << qsizetype(128 * 512 * 130);
}

void TestCfb::readsStreams()
{
    QFETCH(int, sectorShift);
    QFETCH(qsizetype, bigSize);
    // 4095 bytes is the largest size that still goes to the mini stream, and the empty stream has
    // no chain to follow.
    const std::map<QString, QByteArray> streams{{u"Workbook"_s, pattern(bigSize, 1)},
                                                {u"\x05SummaryInformation"_s, pattern(300, 2)},
                                                {u"Small"_s, pattern(4095, 3)},
                                                {u"Empty"_s, QByteArray()}};
    // The built bytes are a temporary that is gone after this line, so the reads below depend on
    // the reader keeping its own hold on them.
    const CfbFile file(build(streams, sectorShift).bytes);
    QCOMPARE(file.streamNames().size(), 4);
    for (const auto &[name, data] : streams) {
        QVERIFY(file.hasStream(name));
        QCOMPARE(file.stream(name), data);
    }
    QVERIFY(file.hasStream(u"WORKBOOK"_s)); // names compare without case
    QVERIFY(!file.hasStream(u"Book"_s));
}

// A stream whose sectors follow one another is read where it lies in the
// file; one whose chain jumps about, or one in the mini stream, is copied.
// Either way it holds the same bytes.
void TestCfb::streamInPlace_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("outOfOrder");
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("following sectors") << u"Workbook"_s << false << true;
    QTest::newRow("sectors out of order") << u"Workbook"_s << true << false;
    QTest::newRow("mini stream") << u"Small"_s << false << false;
}

void TestCfb::streamInPlace()
{
    QFETCH(QString, name);
    QFETCH(bool, outOfOrder);
    QFETCH(bool, inPlace);
    const std::map<QString, QByteArray> streams{{u"Workbook"_s, pattern(5000, 1)}, {u"Small"_s, pattern(300, 2)}};
    Built built = build(streams);
    if (outOfOrder) {
        // The chain goes first, third, second, fourth sector; the second and
        // third swap their data, so that the stream reads the same.
        const uint32_t first = built.starts.at(u"Workbook"_s);
        // The table's first sector holds entries 0 to 127, which covers this small file, so the
        // entry of a sector lies at 4 times its number.
        const qsizetype fat = qsizetype(built.firstFatSector + 1) * 512;
        put32(built.bytes, fat + 4 * first, first + 2);
        put32(built.bytes, fat + 4 * (first + 2), first + 1);
        put32(built.bytes, fat + 4 * (first + 1), first + 3);
        // Sector n lies at (n + 1) * 512, hence first + 2 for the second sector of the stream. The
        // fourth sector's link is left alone, and the chain runs on from there in order.
        const qsizetype second = qsizetype(first + 2) * 512, third = qsizetype(first + 3) * 512;
        const QByteArray secondData = built.bytes.mid(second, 512);
        built.bytes.replace(second, 512, built.bytes.mid(third, 512));
        built.bytes.replace(third, 512, secondData);
    }
    const CfbFile file(built.bytes);
    const QByteArray stream = file.streamInPlace(name);
    QCOMPARE(stream, streams.at(name));
    // constData() does not detach, so the range is the buffer that was handed to the reader.
    // Changing built.bytes after the reader is made could move it and spoil the comparison.
    const char *begin = built.bytes.constData(), *end = begin + built.bytes.size();
    QCOMPARE(stream.constData() >= begin && stream.constData() < end, inPlace);
}

void TestCfb::damagedFilesFail_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Sorted by name, "Other" is directory entry 1 and "Workbook" entry 2. "Other" goes to the
    // mini stream, so Workbook's 18 sectors start at sector 0; the directory is sector 20, the
    // table sector 21, and the file has 11776 bytes.
    const Built good = build({{u"Workbook"_s, pattern(9000, 1)}, {u"Other"_s, pattern(100, 2)}});
    const uint32_t start = good.starts.at(u"Workbook"_s);
    const qsizetype fat = 512 + qsizetype(good.firstFatSector) * 512;

    QByteArray loop = good.bytes; // the Workbook chain comes back to its first sector
    put32(loop, fat + 4 * (start + 2), start);
    QTest::newRow("loop in a chain") << loop;

    QByteArray self = good.bytes;
    put32(self, fat + 4 * start, start);
    QTest::newRow("sector pointing at itself") << self;

    QByteArray tree = good.bytes; // the second child names the first as its right sibling
    put32(tree, 512 + qsizetype(good.directorySector) * 512 + 2 * 128 + 0x48, 1);
    QTest::newRow("loop in the directory tree") << tree;

    QByteArray huge = good.bytes; // a stream size far beyond the file
    // Entry 1 is "Other", really 100 bytes long. Only the low half of the 64-bit size is changed;
    // the high half is already zero.
    put32(huge, 512 + qsizetype(good.directorySector) * 512 + 128 + 0x78, 0x7FFFFFFF);
    QTest::newRow("stream larger than the file") << huge;

    QByteArray tables = good.bytes;
    put32(tables, 0x2C, 0x10000000);
    QTest::newRow("table sector count beyond the file") << tables;

    QByteArray shift = good.bytes;
    put16(shift, 0x1E, 30);
    QTest::newRow("sector size 2^30") << shift;

    // The header and 88 bytes of the first sector remain, while the directory and the table that
    // the header points at are gone.
    QTest::newRow("cut after the header") << good.bytes.left(600);
    // 7776 bytes remain, which ends inside Workbook's fifteenth sector. The directory and the
    // table lie behind the streams and are lost as well.
    QTest::newRow("cut inside the stream") << good.bytes.left(good.bytes.size() - 4000);
    QTest::newRow("header only") << good.bytes.left(512);
}

void TestCfb::damagedFilesFail()
{
    QFETCH(QByteArray, bytes);
    const QString message = errorOf(bytes);
    // Only the start is compared, so the text may go on with details that differ from one kind of
    // damage to the next.
    QVERIFY2(message.startsWith(sheeterrors::damaged(QString()).message()), qPrintable(message));
}

void TestCfb::refusesWhatIsNoWorkbook()
{
    // An Excel 95 file keeps its workbook in "Book"; a Word file has neither.
    const QString expected = sheeterrors::notAWorkbook(QString()).message();
    for (const QString &name : {u"Book"_s, u"WordDocument"_s}) {
        try {
            (void)openCompoundWorkbook(build({{name, pattern(5000, 1)}}).bytes, QString());
            QFAIL("opened");
        } catch (const AppError &e) {
            QCOMPARE(e.message(), expected);
        }
    }
    // The check accepts a compound file with no streams at all, while the opening bytes of a ZIP
    // package are turned down.
    QVERIFY(isCompoundFile(build({}).bytes));
    QVERIFY(!isCompoundFile("PK\x03\x04"));
}

QTEST_GUILESS_MAIN(TestCfb)
#include "tst_cfb.moc"
