#pragma once

#include <QByteArray>
#include <QString>

// Checks the detached Ed25519 signature of the version descriptor. Only a
// descriptor signed with the release key may offer an update: the archive it
// names is trusted through the digest it carries, so whoever could forge it
// could run SQL on payroll.db and replace the program.
namespace UpdateSignature {
// The release key built into the program: the base64 text of its DER
// SubjectPublicKeyInfo, as `openssl pkey -pubout -outform DER | base64` gives it.
QString builtInKey();

// Verifies `signature` (the 64 bytes of the detached signature) over `data` with
// `publicKey` (that base64 text, or the whole PEM file; empty means the built-in
// key). Empty result: valid; otherwise the Persian reason it was refused.
QString verify(const QByteArray &data, const QByteArray &signature, const QString &publicKey);
} // namespace UpdateSignature
