#pragma once

#include <QByteArray>
#include <QString>

// Windows code page 1256 (Arabic), by our own table so that no conversion
// depends on the platform's locale or codec set. DOS text travels through it:
// each character of a DOS text is the code page 1256 image of one byte.
namespace cp1256 {
// A character the code page lacks becomes a close character where one exists
// (Persian yeh to Arabic yeh and the like), else "?".
QByteArray encode(const QString &text);
// The same bytes appended to `out`.
void encodeInto(QByteArray &out, QStringView text);
// The same bytes written at `out`, which has room for text.size() of them.
void encodeTo(char *out, QStringView text);
QString decode(const QByteArray &bytes);
// The character of one byte, and the byte of one character (-1: none).
QChar charOf(unsigned char byte);
int byteOf(QChar ch);
} // namespace cp1256
