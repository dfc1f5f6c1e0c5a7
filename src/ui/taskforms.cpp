#include "bimefile/frmbimefile.h"
#include "data/messages.h"
#include "editors/frmbank.h"
#include "editors/frmsite.h"
#include "frmbankrep.h"
#include "frmbime.h"
#include "frmpaylist.h"
#include "frmsettings.h"
#include "helpwindow.h"
#include "internetupdateaction.h"
#include "mapping/frmexcelmapping.h"
#include "taskregistry.h"

using namespace Qt::Literals::StringLiterals;

// The task forms of the program, one line each.
void TaskRegistry::registerShippedTasks()
{
    TaskRegistry::registerTask(u"TfrmSite"_s, [] { return new TfrmSite; });
    TaskRegistry::registerTask(u"TfrmBank"_s, [] { return new TfrmBank; });
    TaskRegistry::registerTask(u"TfrmExcelMapping"_s, [] { return new TfrmExcelMapping; });
    TaskRegistry::registerTask(u"TfrmBime"_s, [] { return new TfrmBime; });
    TaskRegistry::registerTask(u"TfrmBankRep"_s, [] { return new TfrmBankRep; });
    TaskRegistry::registerTask(u"TfrmPayList"_s, [] { return new TfrmPayList; });
    TaskRegistry::registerTask(u"TfrmBimeFile"_s, [] { return new TfrmBimeFile; });
    TaskRegistry::registerAction(u"update"_s, runInternetUpdate);
    TaskRegistry::registerAction(u"settings"_s, runSettingsDialog);
    TaskRegistry::registerAction(u"help"_s, [] { showHelp(); });
    TaskRegistry::registerAction(u"tax"_s, [] {
        ShowInformation(u"تهيه فايل دارائي (ليست ماليات حقوق) در اين نسخه نرم افزار نيست ؛ "
                        u"فايل ماليات را با نرم افزار سازمان امور مالياتي تهيه کنيد"_s);
    });
}
