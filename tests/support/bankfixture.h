#pragma once

#include "data/tdm.h"
#include "testfolder.h"

#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

// Workshops 3 and 4 of a test folder, mapped onto the two sheets of
// tests/data/bank/bank.xlsx: workshop 3 reads sheet 1 rows 2-5, workshop 4
// sheet 2 rows 4-5 through other columns.
inline void addBankWorkshops(TDM &dm)
{
    const QString workbook = TestFolder::testData(u"bank/bank.xlsx"_s);
    QSqlQuery q(dm.UniConnection1());
    TDM::run(q,
             u"insert into site(site_code, bime_no, site_name, excel_file, sheet_index, start_no, end_no) values "
             u"(3, '1', 'الف', :book, 1, 2, 5), (4, '2', 'ب', :book, 2, 4, 5)"_s,
             {{u"book"_s, workbook}});
    struct Row {
        int site;
        const char16_t *field;
        const char16_t *col;
    };
    const Row rows[] = {
        {3, u"EMP_NO", u"A"},    {3, u"DSW_FNAME", u"B"},  {3, u"DSW_LNAME", u"C"}, {3, u"DSW_DNAME", u"D"},
        {3, u"DSW_IDNO", u"E"},  {3, u"PER_NATCOD", u"F"}, {3, u"BANK_ACC", u"G"},  {3, u"NET_AMT", u"H"},
        {3, u"BANK_KART", u"I"}, {4, u"EMP_NO", u"A"},     {4, u"NET_AMT", u"B"},   {4, u"BANK_ACC", u"C"},
        {4, u"BANK_KART", u"D"},
    };
    int line = 0;
    for (const Row &r : rows) {
        TDM::run(q,
                 u"insert into dskwor(site_code, line_no, bime_field, descr, excel_col, for_bime, enabled, "
                 u"for_paylist) values (:site, :line, :field, :field, :col, 0, 1, 1)"_s,
                 {{u"site"_s, r.site},
                  {u"line"_s, ++line},
                  {u"field"_s, QString::fromUtf16(r.field)},
                  {u"col"_s, QString::fromUtf16(r.col)}});
    }
}

// Sets the rows and, with a bank, the type's codes a file needs.
inline void setSiteRows(TDM &dm, int site, int start, int end)
{
    QSqlQuery q(dm.UniConnection1());
    TDM::run(q, u"update site set start_no = :s, end_no = :e where site_code = :c"_s,
             {{u"s"_s, start}, {u"e"_s, end}, {u"c"_s, site}});
}
