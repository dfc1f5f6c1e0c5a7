#include "insurance/insuranceexport.h"

#include "base/apperror.h"
#include "data/sitestore.h"
#include "data/tdm.h"
#include "dbase/dbftable.h"
#include "insurance/insurancefile.h"
#include "persian/stom.h"

#include <QFileInfo>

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

QString fullYear(const QString &year, int thisYear)
{
    const QString y = latinDigits(year).trimmed();
    bool number = false;
    const int value = y.toInt(&number);
    if (!number || y.startsWith(u'-') || y.startsWith(u'+'))
        return {};
    if (y.size() == 4)
        return y;
    if (y.size() > 2)
        return {};
    int full = thisYear / 100 * 100 + value;
    if (full > thisYear + 50)
        full -= 100;
    else if (full < thisYear - 50)
        full += 100;
    return QString::number(full);
}

namespace {

// The workshop and year-month of the pair's header: its DSK_ID is a
// workshop's insurance code, DSK_YY and DSK_MM the list's month.
void fromHeader(TDM &dm, const QString &tablePath, OutputRecord &r)
{
    const InsurancePair pair = find_insurance_pair(QFileInfo(tablePath).absoluteFilePath());
    if (pair.headerPath.isEmpty())
        return;
    DbfTable header;
    const QFileInfo info(pair.headerPath);
    header.open(info.absolutePath(), info.fileName(), true);
    if (header.recordCount() == 0)
        return;
    header.go(0);
    auto text = [&header](const QString &field) {
        return header.hasField(field) ? latinDigits(header.fieldText(field)).trimmed() : QString();
    };
    const QString id = text(u"DSK_ID"_s);
    if (!id.isEmpty()) {
        for (const SiteRow &site : SiteStore(dm).all()) {
            if (latinDigits(site.bime_no).trimmed() == id) {
                r.site_code = site.site_code;
                break;
            }
        }
    }
    const QString year = fullYear(text(u"DSK_YY"_s), TStoM::curdate().left(4).toInt());
    bool number = false;
    const int month = text(u"DSK_MM"_s).toInt(&number);
    if (!year.isEmpty() && number && month >= 1 && month <= 12)
        r.ym = year + QString::number(month).rightJustified(2, u'0');
}

// The records the export wrote (deleted ones are left out) and their
// insurable total in whole rials.
void countRecords(const QString &tablePath, OutputRecord &r)
{
    DbfTable table;
    const QFileInfo info(tablePath);
    table.open(info.absolutePath(), info.fileName(), true);
    const bool insurable = table.hasField(u"DSW_MASH"_s);
    qint64 sum = 0; // four decimals
    for (int i = 0; i < table.recordCount(); ++i) {
        table.go(i);
        if (table.isDeleted())
            continue;
        ++r.employees;
        if (insurable)
            sum += field_amount4(table, u"DSW_MASH"_s);
    }
    if (insurable)
        r.insurable = sum >= 0 ? (sum + 5000) / 10000 : -((-sum + 5000) / 10000);
}

} // namespace

RecordOutcome recordExport(TDM &dm, const QString &tablePath, const QString &workbookPath)
{
    OutputRecord r;
    r.kind = outputkind::exportFile;
    r.path = QFileInfo(workbookPath).absoluteFilePath();
    try {
        countRecords(tablePath, r);
        fromHeader(dm, tablePath, r);
    } catch (const AppError &e) {
        return OutputHistory::notRecorded(r.path, e.message());
    }
    return OutputHistory(dm).record(r, {});
}

} // namespace insuranceexport
