/*
 * Prepares the printed bank list from the same settings and checks as the bank file.
 * bank_list_data saves the settings, checks them and fills the list, which bank_list_dataset then
 * turns into report rows with each payment's workshop and employer added. bank_list_template finds
 * the template to print them with.
 */
#include "bank/banklistreport.h"

#include "data/sitestore.h"
#include "data/tdm.h"
#include "report/report.h"

using namespace Qt::Literals::StringLiterals;

std::shared_ptr<MemoryDataset> bank_list_dataset(const PaymentList &list, TDM &dm)
{
    // The order here is the order of the values given to appendRow below; a field added or moved
    // in one must follow in the other.
    const QList<ReportField> fields{{u"emp_no"_s, u"شماره پرسنلي"_s},
                                    {u"f_name"_s, u"نام"_s},
                                    {u"l_name"_s, u"نام خانوادگي"_s},
                                    {u"father"_s, u"نام پدر"_s},
                                    {u"id_no"_s, u"شماره شناسنامه"_s},
                                    {u"melli_code"_s, u"کد ملي"_s},
                                    {u"amt"_s, u"مبلغ"_s},
                                    {u"acc_no"_s, u"حساب"_s},
                                    {u"kart_no"_s, u"شماره کارت"_s},
                                    {u"site_name"_s, u"نام کارگاه"_s},
                                    {u"farm"_s, u"نام کارفرما"_s}};
    auto ds = std::make_shared<MemoryDataset>(u"frxDBDataset1"_s, fields);
    ds->reserve(int(list.size()));
    SiteStore sites(dm);
    QHash<qint64, std::optional<SiteRow>> workshops;
    for (const PaymentRecord r : list) {
        // Each workshop is looked up once, however many payments it has. A code that is not found
        // is kept as an empty optional, so it is not searched for again and its name and employer
        // print blank.
        auto it = workshops.find(r.site_code());
        if (it == workshops.end())
            it = workshops.insert(r.site_code(), sites.find(r.site_code()));
        const QString name = *it ? (*it)->site_name : QString();
        const QString farm = *it ? (*it)->farm : QString();
        ds->appendRow({r.emp_no().toString(), r.f_name().toString(), r.l_name().toString(), r.father().toString(),
                       r.id_no().toString(), r.melli_code().toString(), r.amt(), r.acc_no().toString(),
                       r.kart_no().toString(), name, farm});
    }
    return ds;
}

bool bank_list_data(BankTransfer &transfer, const BankSettings &settings, PaymentList &out, BankBox *focus)
{
    // Saved before the check, so the settings are kept even when the check fails; `out` is then
    // left unchanged.
    transfer.save_settings(settings);
    const BankBox failed = transfer.check(settings);
    if (focus)
        *focus = failed;
    if (failed != BankBox::None)
        return false;
    out = transfer.fill_bank_list(settings);
    return true;
}

QString bank_list_template(TDM &dm)
{
    const QString folder = dm.rep_path.isEmpty() ? dm.programPath(u"reports/"_s) : dm.rep_path;
    return Report::templatePath(folder, u"bank"_s);
}
