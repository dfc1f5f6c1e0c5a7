#include "data/startup.h"

#include "data/messages.h"
#include "data/schemaupgrade.h"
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
    if (!QFileInfo(path).isFile()) {
        ShowInformation(u"در مسيري که نرم افزار نصب شده است ، فايل Payroll.db وجود ندارد ، نرم افزار قابل اجرا نيست"_s);
        return false;
    }
    dm.connectDatabase(path);
    return true;
}

namespace {

void reset_missing_workbooks(TDM &dm)
{
    const QString sample = QDir::toNativeSeparators(dm.programPath(u"1390/payroll.xlsx"_s));
    QSqlQuery &sites = dm.common1();
    TDM::run(sites, u"select site_code,excel_file from site"_s);
    while (sites.next()) {
        const QString file = sites.value(1).toString();
        if (!file.isEmpty() && QFileInfo(file).isFile())
            continue;
        TDM::run(dm.common2(), u"update site set excel_file = :excel_file where site_code = :site_code"_s,
                 {{u"excel_file"_s, sample}, {u"site_code"_s, sites.value(0)}});
    }
    sites.finish();
}

} // namespace

void prepare_database(TDM &dm)
{
    upgrade_schema(dm);
    reset_missing_workbooks(dm);
    dm.rep_path = dm.programPath(u"reports/"_s);
}

StartupResult run_startup_sequence(TDM &dm)
{
    clean_temp_folder(dm);
    if (!open_database(dm))
        return StartupResult::MissingDatabase;
    prepare_database(dm);
    const int runNum = dm.get_parameter_value(u"run_num"_s).trimmed().toInt();
    dm.set_parameter_value(u"run_num"_s, QString::number(runNum + 1));
    return StartupResult::Ready;
}
