// version and db-upgrade

#include "base/apperror.h"
#include "command.h"
#include "data/messages.h"
#include "data/schemaupgrade.h"
#include "data/tdm.h"

#include <QCoreApplication>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

int version(CliContext &)
{
    printOut(u"payroll-cli "_s + QStringLiteral(PAYROLL_VERSION));
    return 0;
}

int dbUpgrade(CliContext &context)
{
    TDM &dm = DM();
    const QString path = context.args.isEmpty() ? dm.programPath(u"payroll.db"_s) : context.args.first();
    // Opening a name that does not exist would make an empty database of it.
    if (!QFileInfo(path).isFile())
        throw AppError(u"فايل "_s + pathForMessage(path) + u" وجود ندارد"_s);
    dm.connectDatabase(path);
    const QStringList changes = upgrade_schema(dm);
    if (changes.isEmpty())
        printOut(u"up to date: nothing changed"_s);
    for (const QString &line : changes)
        printOut(line);
    return 0;
}

const CliCommandRegistration versionCommand({u"version"_s, u"version"_s, false, version});
const CliCommandRegistration upgradeCommand({u"db-upgrade"_s,
                                             u"db-upgrade [DATABASE]   (default: payroll.db of the program folder)"_s,
                                             false, dbUpgrade});

} // namespace
