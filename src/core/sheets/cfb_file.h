#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// An OLE compound file held in memory: the sector allocation table, the mini
// stream and the directory, enough to take out the streams at the top level
// (Workbook, EncryptionInfo, EncryptedPackage). Damaged input throws
// sheeterrors::damaged; nothing an input declares is allocated before it is
// checked against the size of the file.
class CfbFile {
public:
    explicit CfbFile(const QByteArray &bytes);

    static bool hasSignature(const QByteArray &bytes);

    // Names of the streams in the root storage.
    QStringList streamNames() const;
    // Stream names compare without regard to case, as the format does.
    bool hasStream(const QString &name) const;
    QByteArray stream(const QString &name) const;
    // The same stream, but when its sectors follow one another in the file,
    // as writers lay a workbook out, a view into the bytes the CfbFile was
    // made from instead of a copy: the caller keeps those bytes alive as long
    // as it holds the view. A workbook then costs its size once in memory,
    // not twice.
    QByteArray streamInPlace(const QString &name) const;

private:
    struct Entry {
        QString name;
        uint8_t type = 0;
        uint32_t left = 0, right = 0, child = 0;
        uint32_t start = 0;
        uint64_t size = 0;
    };

    void readHeader();
    void readFat();
    void readDirectory();
    void readMiniStream();
    void collectRootStreams();
    std::vector<uint32_t> chain(uint32_t start, const std::vector<uint32_t> &table, const char *what) const;
    QByteArray readRegular(uint32_t start, uint64_t size) const;
    QByteArray readMini(uint32_t start, uint64_t size) const;
    const uint8_t *sector(uint32_t index) const; // null when beyond the file
    const Entry *find(const QString &name) const;

    QByteArray m_bytes;
    uint32_t m_sectorSize = 512;
    uint32_t m_miniSectorSize = 64;
    uint32_t m_miniCutoff = 4096;
    uint32_t m_fatSectors = 0, m_firstDirSector = 0, m_firstMiniFatSector = 0, m_miniFatSectors = 0;
    uint32_t m_firstDifatSector = 0, m_difatSectors = 0;
    std::vector<uint32_t> m_fat;
    std::vector<uint32_t> m_miniFat;
    std::vector<Entry> m_entries;
    QByteArray m_miniStream;
    std::vector<uint32_t> m_rootStreams; // indexes into m_entries
};
