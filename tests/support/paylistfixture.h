#pragma once

#include "data/sitestore.h"
#include "data/tdm.h"
#include "testfolder.h"

#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

// The sample workshop 1 and a copy of it, workshop 2 (with the sample's
// mapping), reading the two sheets of tests/data/paylist/paylist.xlsx: rows
// 4-6 of sheet 1 and rows 4-5 of sheet 2.
inline void addPayListWorkshops(TDM &dm)
{
    SiteStore sites(dm);
    SiteRow two = *sites.find(1);
    two.site_code = 2;
    two.site_name = u"کارگاه دوم"_s;
    sites.add(two);
    QSqlQuery q(dm.UniConnection1());
    TDM::run(q,
             u"update site set excel_file = :book, sheet_index = site_code, start_no = 4, "
             u"end_no = case site_code when 1 then 6 else 5 end"_s,
             {{u"book"_s, TestFolder::testData(u"paylist/paylist.xlsx"_s)}});
}
