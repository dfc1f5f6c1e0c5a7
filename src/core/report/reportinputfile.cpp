/*
 * Checks a file and reads it whole into memory under a size limit, giving a Persian reason when it
 * cannot. readReportFile asks reportFileRefusal before it opens the path, then checks the size
 * again on the bytes it got.
 */
#include "report/reportinputfile.h"

#include "base/apperror.h"
#include "data/messages.h"
#include "data/platform.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

QString reportFileRefusal(const QString &path, qint64 cap)
{
    const QFileInfo info(path);
    if (!info.exists())
        return u"وجود ندارد"_s;
    if (platform::isSpecialFile(path) || !info.isFile())
        return u"فايل عادي نيست"_s;
    if (info.size() > cap)
        return u"بزرگتر از "_s + QString::number(cap >> 20) + u" مگابايت است"_s;
    return {};
}

QByteArray readReportFile(const QString &path, const QString &what, qint64 cap)
{
    auto failed = [&](const QString &reason) {
        return AppError(what + u' ' + pathForMessage(path) + u" خوانده نشد : "_s + reason);
    };
    if (const QString refused = reportFileRefusal(path, cap); !refused.isEmpty())
        throw failed(refused);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw failed(file.errorString());
    // Read no more than the cap allows, even if the file grew since it was looked at.
    const QByteArray bytes = file.read(cap + 1);
    // One byte beyond the cap was asked for, so a file of exactly `cap` bytes passes and a longer
    // one shows itself here.
    if (bytes.size() > cap)
        throw failed(u"بزرگتر از "_s + QString::number(cap >> 20) + u" مگابايت است"_s);
    if (file.error() != QFileDevice::NoError)
        throw failed(file.errorString());
    return bytes;
}
