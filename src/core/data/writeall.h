#pragma once

#include <QByteArrayView>
#include <QString>

class QIODevice;

// Writing files whose failure names the system's reason. A disk that fills
// (or a file that reaches the size the system allows) takes part of a write
// and says nothing; the reason ("No space left on device", "File too large")
// comes only when the rest is asked for. A buffered QFile asks once, at its
// flush, and then reports "Unknown error", so the files these write are opened
// unbuffered.

// Writes every byte, asking again for the rest after a short write. Returns the
// bytes written: fewer than bytes.size() when the device failed, its
// errorString() then holding the reason.
qint64 writeAll(QIODevice &device, QByteArrayView bytes);

// `bytes` as the whole file at `path` (created or emptied), closed. Returns the
// system's reason when it could not be written; empty on success.
QString writeWholeFile(const QString &path, QByteArrayView bytes);
