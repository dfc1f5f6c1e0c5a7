/*
 * Brings the program folder and the database into a usable state. The temp folder is cleared
 * first, then the connection is made, and only then do the steps that query the database run. A
 * missing database stops the sequence before anything is written.
 */
#include "data/startup.h"

#include "data/messages.h"
#include "data/schemaupgrade.h"
#include "data/sitestore.h"
#include "data/tdm.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

void clean_temp_folder(TDM &dm)
{
    const QString temp = dm.programPath(u"temp"_s);
    if (!QFileInfo(temp).isDir())
        return;
    TStoM::DeleteFiles(temp + u"/*.*"_s);
    // A folder that still holds something (a sub-folder, a file in use) stays;
    // nothing later depends on its removal.
    QDir(dm.programFolder()).rmdir(u"temp"_s);
}

bool open_database(TDM &dm)
{
    const QString path = dm.programPath(u"payroll.db"_s);
    // SQLite creates an empty database when asked to open a missing file, so the file is checked
    // before connecting.
    if (!QFileInfo(path).isFile()) {
        ShowInformation(u"در مسيري که نرم افزار نصب شده است ، فايل Payroll.db وجود ندارد ، نرم افزار قابل اجرا نيست"_s);
        return false;
    }
    dm.connectDatabase(path);
    return true;
}


void prepare_database(TDM &dm)
{
    upgrade_schema(dm);
    SiteStore(dm).resetMissingWorkbooks(QDir::toNativeSeparators(dm.programPath(u"1390/payroll.xlsx"_s)));
    dm.rep_path = dm.programPath(u"reports/"_s);
}

StartupResult run_startup_sequence(TDM &dm)
{
    clean_temp_folder(dm);
    if (!open_database(dm))
        return StartupResult::MissingDatabase;
    prepare_database(dm);
    // A missing or non-numeric counter reads as 0, so 1 is written back; "7" becomes "8".
    const int runNum = dm.get_parameter_value(u"run_num"_s).trimmed().toInt();
    dm.set_parameter_value(u"run_num"_s, QString::number(runNum + 1));
    return StartupResult::Ready;
}
