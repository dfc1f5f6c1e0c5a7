#include "insurance/coverletter.h"

#include "data/apperror.h"
#include "data/sitestore.h"
#include "data/tdm.h"
#include "dbase/dbftable.h"
#include "insurance/insurancelist.h"
#include "persian/behroof.h"
#include "report/report.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kDataset = u"frxDBDataset1"_s;

} // namespace

QList<ReportField> cover_letter_fields()
{
    return {{u"dsk_id"_s, u"کد کارگاه"_s},
            {u"dsk_name"_s, u"نام کارگاه"_s},
            {u"DSK_FARM"_s, u"نام کارفرما"_s},
            {u"shobe"_s, u"شماره شعبه"_s},
            {u"shobe_name"_s, u"نام شعبه"_s},
            {u"DSK_YY"_s, u"سال"_s},
            {u"DSK_MM"_s, u"ماه"_s},
            {u"DSK_NUM"_s, u"تعداد"_s},
            {u"male_num"_s, u"تعداد مرد"_s},
            {u"female_num"_s, u"تعداد زن"_s},
            {u"DSK_TMASH"_s, u"جمع مشمول"_s},
            {u"DSK_TBIME"_s, u"بيمه سهم کارگر"_s},
            {u"DSK_TKOSO"_s, u"بيمه سهم کارفرما"_s},
            {u"DSK_BIC"_s, u"بيمه بيکاري"_s}};
}

std::shared_ptr<MemoryDataset> cover_letter_dataset(const QString &headerPath, const SiteRow &site, int male_num,
                                                    int female_num)
{
    DbfTable header;
    header.open(QFileInfo(headerPath).absolutePath(), QFileInfo(headerPath).fileName(), true);
    header.go(0);
    auto ds = std::make_shared<MemoryDataset>(kDataset, cover_letter_fields());
    ds->appendRow({header.fieldText(u"DSK_ID"_s).trimmed(), site.site_name, site.farm, site.bime_shobe, site.shobe_name,
                   header.fieldNumber(u"DSK_YY"_s), TBehroof::MonthSham(int(header.fieldNumber(u"DSK_MM"_s))),
                   header.fieldNumber(u"DSK_NUM"_s), double(male_num), double(female_num),
                   header.fieldNumber(u"DSK_TMASH"_s), header.fieldNumber(u"DSK_TBIME"_s),
                   header.fieldNumber(u"DSK_TKOSO"_s), header.fieldNumber(u"DSK_BIC"_s)});
    header.close();
    return ds;
}

std::shared_ptr<MemoryDataset> cover_letter_dataset(TDM &dm, const InsuranceList &list, const QString &siteCode)
{
    if (list.lastDestination.isEmpty())
        throw AppError(u"ليست بيمه تهيه نشده است ، فرم بيمه چاپ نمي شود"_s);
    const std::optional<SiteRow> site = SiteStore(dm).find(siteCode.toLongLong());
    if (!site)
        throw AppError(u"کد کارگاه وجود ندارد ، از ليست انتخاب کنيد"_s);
    // The pair replaced its namesakes whatever their case (name filters ignore case).
    const QStringList found = QDir(list.lastDestination).entryList({u"dskkar00.dbf"_s}, QDir::Files);
    const QString name = found.isEmpty() ? u"dskkar00.dbf"_s : found.first();
    return cover_letter_dataset(QDir(list.lastDestination).filePath(name), *site, list.male_num, list.female_num);
}

std::shared_ptr<MemoryDataset> cover_letter_sample()
{
    auto ds = std::make_shared<MemoryDataset>(kDataset, cover_letter_fields());
    ds->appendRow({u"1234567890"_s, u"نام کارگاه"_s, u"نام کارفرما"_s, u"1"_s, u"نام شعبه"_s, 3.0,
                   TBehroof::MonthSham(1), 3.0, 2.0, 1.0, 5000000.0, 350000.0, 1000000.0, 150000.0});
    return ds;
}

QString cover_letter_template(TDM &dm)
{
    const QString folder = dm.rep_path.isEmpty() ? dm.programPath(u"reports/"_s) : dm.rep_path;
    return Report::templatePath(folder, u"bime_letter"_s);
}
