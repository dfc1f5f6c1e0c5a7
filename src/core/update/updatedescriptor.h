#pragma once

#include <QString>

// The version of this build of the program.
inline constexpr char16_t kCurrentVersion[] = u"2.1.1";

// Versions compare as texts, character by character (2.1.10 is newer than
// 2.1.1, 10.0 is older): the update server has always numbered them that way.
bool isNewerVersion(const QString &offered, const QString &current);

// The version descriptor update.ini, section "update". Missing keys are empty.
struct UpdateDescriptor {
    QString software_version;
    QString software_file;
    QString software_sha256;

    static UpdateDescriptor read(const QString &iniPath);
};
