#pragma once

#include <QByteArray>
#include <QString>

// An .xlsx package under an open password: agile encryption (AES-256 in CBC
// segments, SHA-512, 100,000 spins, with the data-integrity HMAC) in a
// compound file with the data space streams Excel looks for.
namespace ooxmlencryptor {
constexpr quint32 kSpinCount = 100000;
// The whole compound file. `spins` is lowered only by the tests.
QByteArray encrypt(const QByteArray &package, const QString &password, quint32 spins = kSpinCount);
} // namespace ooxmlencryptor
