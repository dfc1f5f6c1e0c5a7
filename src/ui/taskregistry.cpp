#include "taskregistry.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

const QList<NavItem> &navItems()
{
    static const QList<NavItem> items = {
        {u"مشخصات کارگاه"_s, u"TfrmSite"_s, u"frmSite"_s, {}, false, false},
        {u"تطبيق ستونها"_s, u"TfrmExcelMapping"_s, u"frmExcelMapping"_s, {}, true, true},
        {u"تهيه ديسکت بيمه"_s, u"TfrmBime"_s, u"frmBime"_s, {}, true, false},
        {u"تهيه فايل بانک"_s, u"TfrmBankRep"_s, u"frmBankRep"_s, {}, true, false},
        {u"تهيه فايل دارائي"_s, u"tax"_s, {}, {}, false, false},
        {u"نمايش محتواي فايل بيمه"_s, u"TfrmBimeFile"_s, u"frmBimeFile"_s, {}, false, false},
        {u"بانک"_s, u"TfrmBank"_s, u"frmBank"_s, {}, false, false},
        {u"ليست حقوق"_s, u"TfrmPayList"_s, u"frmPayList"_s, u"list"_s, true, false},
        {u"فيش حقوقي"_s, u"TfrmPayList"_s, u"frmFish"_s, u"fish"_s, true, false},
        {u"بروز رساني اينترنتي"_s, u"update"_s, {}, {}, false, false},
        {u"تنظيمات"_s, u"settings"_s, {}, {}, false, false},
        {u"راهنماي نرم افزار"_s, u"help"_s, {}, {}, false, false},
    };
    return items;
}

namespace TaskRegistry {
namespace {
QHash<QString, TaskFactory> &tasks()
{
    static QHash<QString, TaskFactory> all;
    return all;
}
QHash<QString, std::function<void()>> &actions()
{
    static QHash<QString, std::function<void()>> all;
    return all;
}
} // namespace

void registerTask(const QString &className, TaskFactory factory)
{
    tasks().insert(className, std::move(factory));
}

void registerAction(const QString &key, std::function<void()> action)
{
    actions().insert(key, std::move(action));
}

TaskFactory factory(const QString &className)
{
    return tasks().value(className);
}

std::function<void()> action(const QString &key)
{
    return actions().value(key);
}

} // namespace TaskRegistry
