#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// An OLE compound file built in memory (version 3, 512-byte sectors): the
// container of an .xls workbook and of an encrypted .xlsx package. Streams
// under 4096 bytes go to the mini stream, as the format requires; storages are
// named by the parts of a path ("\x06DataSpaces/Version").
class CfbWriter {
public:
    // Adds a stream; the storages on its path are made as needed. A name part
    // is at most 31 characters.
    void addStream(const QString &path, const QByteArray &data);
    // The whole file.
    QByteArray bytes() const;

private:
    struct Node {
        QString name;
        bool storage = false;
        QByteArray data;
        QList<int> children;
    };
    QList<Node> m_nodes{Node{QStringLiteral("Root Entry"), true, {}, {}}};

    int child(int parent, const QString &name, bool storage);

    // The steps of bytes(): the mini stream, the sectors and the FAT that
    // chains them, then the file laid out sector by sector.
    struct MiniStream;
    struct Layout;
    bool isLarge(int node) const;
    MiniStream miniStream() const;
    Layout layOut(const MiniStream &mini) const;
    static void writeHeader(QByteArray &out, const Layout &layout);
    static void writeFat(QByteArray &out, const Layout &layout, const MiniStream &mini);
    void writeStreams(QByteArray &out, const Layout &layout, const MiniStream &mini) const;
    void writeDirectory(QByteArray &out, const Layout &layout, const MiniStream &mini) const;
};
