#include "frmbime.h"
#include "internetupdateaction.h"
#include "taskregistry.h"

using namespace Qt::Literals::StringLiterals;

// The task forms of the program, one line each.
void TaskRegistry::registerShippedTasks()
{
    TaskRegistry::registerTask(u"TfrmBime"_s, [] { return new TfrmBime; });
    TaskRegistry::registerAction(u"update"_s, runInternetUpdate);
}
