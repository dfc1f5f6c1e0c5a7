#include "insurance/insuranceexport.h"

using namespace Qt::Literals::StringLiterals;

namespace insuranceexport {

QStringList titles()
{
    static const QList<QPair<QString, QString>> map = {
        {u"DSW_ID"_s, u"شماره کارگاه"_s},
        {u"DSW_YY"_s, u"سال"_s},
        {u"DSW_MM"_s, u"ماه"_s},
        {u"DSW_ID1"_s, u"شماره بیمه"_s},
        {u"DSW_LISTNO"_s, u"شماره لیست"_s},
        {u"DSW_FNAME"_s, u"نام"_s},
        {u"DSW_LNAME"_s, u"نام خانوادگی"_s},
        {u"DSW_DNAME"_s, u"نام پدر"_s},
        {u"DSW_IDNO"_s, u"شماره شناسنامه"_s},
        {u"DSW_IDPLC"_s, u"محل صدور"_s},
        {u"DSW_IDATE"_s, u"تاریخ صدور"_s},
        {u"DSW_BDATE"_s, u"تاریخ تولد"_s},
        {u"DSW_SEX"_s, u"جنسیت"_s},
        {u"DSW_NAT"_s, u"ملیت"_s},
        {u"DSW_OCP"_s, u"شغل"_s},
        {u"DSW_SDATE"_s, u"آغاز به کار"_s},
        {u"DSW_EDATE"_s, u"ترک کار"_s},
        {u"DSW_DD"_s, u"کارکرد"_s},
        {u"DSW_ROOZ"_s, u"دستمزد روزانه"_s},
        {u"DSW_MAH"_s, u"دستمزد ماه"_s},
        {u"DSW_MAZ"_s, u"مزایای مشمول"_s},
        {u"DSW_MASH"_s, u"جمع مشمول"_s},
        {u"DSW_TOTL"_s, u"جمع مشمول و غیر مشمول"_s},
        {u"DSW_BIME"_s, u"بیمه سهم کارگر"_s},
        {u"DSW_PRATE"_s, u"نرخ"_s},
        {u"DSW_KOSO"_s, u"کسورات"_s},
        {u"PER_NATCOD"_s, u"کد ملی"_s},
        {u"DSW_JOB"_s, u"کد شغل"_s},
        {u"DSW_BIME20"_s, u"20 درصد بیمه"_s},
        {u"DSW_INC"_s, u"پایه سنوات"_s},
        {u"DSW_SPOUSE"_s, u"حق تاهل"_s},
        {u"DSW_BIME3"_s, u"3 درصد بیمه"_s},
    };
    QStringList out;
    for (const auto &[field, title] : map)
        out << field + u'=' + title;
    return out;
}

QStringList convertList()
{
    return {u"DSW_FNAME"_s, u"DSW_LNAME"_s, u"DSW_DNAME"_s, u"DSW_IDPLC"_s, u"DSW_SEX"_s, u"DSW_NAT"_s, u"DSW_OCP"_s};
}

QString fileName()
{
    return u"dskwor00.xlsx"_s;
}

QString sheetName()
{
    return u"فایل بیمه"_s;
}

} // namespace insuranceexport
