// payroll-cli update: asks the update server for a newer version, or applies it.

#include "base/apperror.h"
#include "command.h"
#include "data/tdm.h"
#include "update/internetupdate.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Exit status of --check when a signed update newer than this build is offered.
constexpr int kOffered = 10;

int check(InternetUpdate &update)
{
    const UpdateCheck c = update.check();
    printOut(u"current: "_s + QString::fromUtf16(kCurrentVersion));
    if (c.status != UpdateCheck::UpToDate && c.status != UpdateCheck::Offered) {
        printErr(c.message);
        return 1;
    }
    printOut(u"offered: "_s + c.descriptor.software_version);
    return c.status == UpdateCheck::Offered ? kOffered : 0;
}

int apply(InternetUpdate &update)
{
    if (update.run()) {
        printOut(u"بروز رساني آغاز شد ، فايلهاي نرم افزار پس از پايان برنامه جايگزين مي شوند"_s);
        return 0;
    }
    if (update.lastCheck().status == UpdateCheck::UpToDate)
        return 0;
    // The reason went to standard error as a message; a No to the question
    // said nothing yet.
    if (update.lastCheck().status == UpdateCheck::Offered)
        printErr(u"بروز رساني انجام نشد"_s);
    return 1;
}

int updateCommand(CliContext &context)
{
    QStringList &args = context.args;
    const bool checkOnly = takeFlag(args, u"--check"_s);
    const bool applyIt = takeFlag(args, u"--apply"_s);
    InternetUpdate update(DM());
    update.server = takeOption(args, u"--server"_s);
    if (!args.isEmpty())
        throw AppError(u"گزینه ناشناخته: "_s + args.join(u' '));
    if (checkOnly == applyIt)
        throw AppError(u"يکي از --check يا --apply بايد داده شود"_s);
    return checkOnly ? check(update) : apply(update);
}

const CliCommandRegistration updateRegistration({u"update"_s, u"update --check | --apply [--server URL] [--yes]"_s,
                                                 true, updateCommand});

} // namespace
