#include "update/updatedescriptor.h"

#include <QSettings>

using namespace Qt::Literals::StringLiterals;

bool isNewerVersion(const QString &offered, const QString &current)
{
    return QString::compare(offered, current, Qt::CaseSensitive) > 0;
}

UpdateDescriptor UpdateDescriptor::read(const QString &iniPath)
{
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.beginGroup(u"update"_s);
    return {ini.value(u"software_version"_s).toString().trimmed(), ini.value(u"software_file"_s).toString().trimmed(),
            ini.value(u"software_sha256"_s).toString().trimmed()};
}
