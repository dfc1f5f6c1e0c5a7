#include "insurance/coverletter.h"

#include "base/apperror.h"
#include "data/messages.h"
#include "data/sitestore.h"
#include "data/tdm.h"
#include "dbase/dbftable.h"
#include "insurance/insurancefile.h"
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
    const std::optional<SiteRow> site = SiteStore(dm).find(SiteCode::parse(siteCode));
    if (!site)
        throw AppError(u"کد کارگاه وجود ندارد ، از ليست انتخاب کنيد"_s);
    // The pair replaced its namesakes whatever their case (name filters ignore case).
    const QStringList found = QDir(list.lastDestination).entryList({u"dskkar00.dbf"_s}, QDir::Files);
    const QString name = found.isEmpty() ? u"dskkar00.dbf"_s : found.first();
    return cover_letter_dataset(QDir(list.lastDestination).filePath(name), *site, list.male_num, list.female_num);
}

namespace {

// What the header says against what the form asks for; empty when they agree.
QStringList pairDifferences(const DbfTable &header, const InsuranceSettings &s, const QString &bime_no)
{
    QStringList differ;
    const QString ym = latinDigits(s.ym).trimmed();
    auto compare = [&](const QString &field, const QString &wanted, const QString &caption, bool number) {
        const QString found = header.fieldText(field).trimmed();
        const bool same = number ? found.toInt() == wanted.toInt() && !wanted.isEmpty() : found == wanted;
        if (!same)
            differ << caption + u" : "_s + ltrIsolate(found) + u" ≠ "_s + ltrIsolate(wanted);
    };
    compare(u"DSK_ID"_s, bime_no.trimmed(), u"کد کارگاه"_s, false);
    compare(u"DSK_YY"_s, ym.mid(2, 2), u"سال"_s, true);
    compare(u"DSK_MM"_s, ym.mid(4, 2), u"ماه"_s, true);
    compare(u"DSK_LISTNO"_s, latinDigits(s.listno).trimmed(), u"شماره ليست"_s, true);
    return differ;
}

} // namespace

std::shared_ptr<MemoryDataset> cover_letter_of_existing_pair(TDM &dm, const QString &folder,
                                                             const InsuranceSettings &settings)
{
    const InsurancePair pair = find_insurance_pair(QDir(folder).filePath(u"dskwor00.dbf"_s));
    if (!pair.ok())
        throw AppError(pair.message);
    const std::optional<SiteRow> site = SiteStore(dm).find(SiteCode::parse(settings.site_code));
    if (!site)
        throw AppError(u"کد کارگاه وجود ندارد ، از ليست انتخاب کنيد"_s);
    {
        DbfTable header;
        header.open(QFileInfo(pair.headerPath).absolutePath(), QFileInfo(pair.headerPath).fileName(), true);
        if (header.recordCount() == 0)
            throw AppError(u"فايل "_s + pathForMessage(pair.headerPath) +
                           u" رکورد سرجمع ندارد ، فرم بيمه چاپ نمي شود"_s);
        header.go(0);
        const QStringList differ = pairDifferences(header, settings, site->bime_no);
        if (!differ.isEmpty())
            throw AppError(u"فايل بيمه موجود در مسير "_s + pathForMessage(folder) +
                           u" مربوط به اين ليست نيست و فرم بيمه از آن چاپ نمي شود :\r\n"_s + differ.join(u"\r\n"_s));
    }
    int men = 0, women = 0;
    DbfTable worker;
    worker.open(QFileInfo(pair.workerPath).absolutePath(), QFileInfo(pair.workerPath).fileName(), true);
    if (worker.hasField(u"DSW_SEX"_s)) {
        for (int r = 0; r < worker.recordCount(); ++r) {
            worker.go(r);
            if (worker.isDeleted())
                continue;
            const QString sex = insurance_field_text(worker, u"DSW_SEX"_s).trimmed();
            men += sex == u"مرد"_s;
            women += sex == u"زن"_s;
        }
    }
    worker.close();
    return cover_letter_dataset(pair.headerPath, *site, men, women);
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
