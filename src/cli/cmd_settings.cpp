// payroll-cli settings: the installation's settings (table parameter), as the
// settings dialog shows and checks them.

#include "base/apperror.h"
#include "command.h"
#include "data/messages.h"
#include "data/programsettings.h"
#include "data/tdm.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Lists the settings or changes one, always through ProgramSettings, so the command holds no rules
// of its own about names or values. The dispatcher removes the verb and passes the rest on.
int list()
{
    printRow({u"name"_s, u"value"_s, u"editable"_s, u"description"_s});
    for (const ProgramSetting &s : ProgramSettings::all())
        printRow({s.name, ProgramSettings::value(DM(), s.name), s.editable ? u"yes"_s : u"no"_s, s.caption});
    return 0;
}

int set(QStringList &args)
{
    if (args.size() != 2)
        throw AppError(u"نام تنظيم و مقدار آن بايد داده شود : settings set NAME VALUE"_s);
    ProgramSettings::set(DM(), args[0], args[1]);
    // The value is read back after the change, so the line shows what is now stored and not merely
    // what was typed.
    printOut(args[0] + u'\t' + printable(ProgramSettings::value(DM(), args[0])));
    return 0;
}

int settings(CliContext &context)
{
    QStringList &args = context.args;
    const QString verb = args.isEmpty() ? QString() : args.takeFirst();
    // Extra words after list fall through to the usage error instead of being ignored.
    if (verb == u"list"_s && args.isEmpty())
        return list();
    if (verb == u"set"_s)
        return set(args);
    throw AppError(u"دستور settings يکي از list يا set NAME VALUE است"_s);
}

const CliCommandRegistration settingsCommand({u"settings"_s, u"settings list | set NAME VALUE"_s, true, settings});

} // namespace
