#pragma once

#include <QString>

// The version of this build of the program.
inline constexpr char16_t kCurrentVersion[] = u"2.1.1";

// Versions are numbers parted by dots, compared part by part as numbers
// (2.1.10 after 2.1.9; a missing part counts as 0). A text that is not such a
// version is never newer than anything.
bool isVersion(const QString &version);
bool isNewerVersion(const QString &offered, const QString &current);
// The higher of two versions; an empty or malformed one gives way to the other.
QString higherVersion(const QString &a, const QString &b);

// The version descriptor update.ini, section "update". Missing keys are empty.
struct UpdateDescriptor {
    QString software_version;
    QString software_file;
    QString software_sha256;
    qint64 software_size = -1; // bytes of the archive; -1 when missing or not a number

    static UpdateDescriptor read(const QString &iniPath);
};
