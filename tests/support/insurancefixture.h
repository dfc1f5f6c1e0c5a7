/*
 * Prepares a test database and matching form values for the insurance list of workshop 2.
 * addTestWorkshop writes the workshop's row and then its mapping of fields to Excel columns.
 * testSettings returns the values a user would enter for that same workshop. Both name site 2,
 * sheet 1 and rows 4 to 7, so a change of the workbook's rows has to be made in both places.
 */
#pragma once

#include "data/tdm.h"
#include "insurance/insurancelist.h"
#include "testfolder.h"

#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

// Workshop 2 of a test folder, mapped onto tests/data/insurance/payroll.xlsx.
inline void addTestWorkshop(TDM &dm)
{
    QSqlQuery q(dm.UniConnection1());
    // excel_end_detect is 0 and the rows are given outright as 4 to 7.
    TDM::run(q,
             u"insert into site(site_code, bime_no, site_name, addr, farm, sheet_index, start_no, end_no, "
             u"excel_end_detect) values (2, '9876543210', 'کارگاه آزمون', 'تهران، خیابان آزادی', 'شرکت نمونه', 1, "
             u"4, 7, 0)"_s);
    struct Row {
        const char16_t *field;
        const char16_t *col;
        bool dos;
        const char16_t *descr;
    };
    // The order matters, because it gives the line numbers. The first four fields have no column
    // in the workbook; from DSW_ID1 on, the columns run without a gap from B to AB.
    const Row rows[] = {
        {u"DSW_ID", u"", false, u"کد کارگاه"},
        {u"DSW_YY", u"", false, u"سال"},
        {u"DSW_MM", u"", false, u"ماه"},
        {u"DSW_LISTNO", u"", false, u"شماره ليست"},
        {u"DSW_ID1", u"B", false, u"شماره بيمه"},
        {u"DSW_FNAME", u"C", true, u"نام"},
        {u"DSW_LNAME", u"D", true, u"نام خانوادگي"},
        {u"DSW_DNAME", u"E", true, u"نام پدر"},
        {u"DSW_IDNO", u"F", false, u"شماره شناسنامه"},
        {u"DSW_IDPLC", u"G", true, u"محل صدور"},
        {u"DSW_IDATE", u"H", false, u"تاريخ صدور"},
        {u"DSW_BDATE", u"I", false, u"تاريخ تولد"},
        {u"DSW_SEX", u"J", true, u"جنسيت"},
        {u"DSW_NAT", u"K", true, u"مليت"},
        {u"DSW_OCP", u"L", true, u"شغل"},
        {u"DSW_SDATE", u"M", false, u"تاريخ شروع بکار"},
        {u"DSW_EDATE", u"N", false, u"تاريخ ترک کار"},
        {u"DSW_DD", u"O", false, u"روزهاي کارکرد"},
        {u"DSW_ROOZ", u"P", false, u"دستمزد روزانه"},
        {u"DSW_MAH", u"Q", false, u"دستمزد ماهانه"},
        {u"DSW_MAZ", u"R", false, u"مزاياي ماهانه مشمول"},
        {u"DSW_MASH", u"S", false, u"جمع دستمزد و مزاياي مشمول"},
        {u"DSW_TOTL", u"T", false, u"جمع کل دستمزد و مزايا"},
        {u"DSW_BIME", u"U", false, u"حق بيمه سهم بيمه شده"},
        {u"DSW_PRATE", u"V", false, u"نرخ پورسانتاژ"},
        {u"DSW_JOB", u"W", false, u"کد شغل"},
        {u"PER_NATCOD", u"X", false, u"کد ملي"},
        {u"DSW_INC", u"Y", false, u"پایه سنوات"},
        {u"DSW_SPOUSE", u"Z", false, u"حق تاهل"},
        {u"DSW_BIME20", u"AA", false, u"حق بيمه سهم کارفرما"},
        {u"DSW_BIME3", u"AB", false, u"بيمه بيکاري"},
    };
    int line = 0;
    for (const Row &r : rows) {
        const QString col = QString::fromUtf16(r.col);
        TDM::run(q,
                 u"insert into dskwor(site_code, line_no, bime_field, descr, excel_col, for_bime, enabled, "
                 u"dos_convert) values (2, :line, :field, :descr, :col, 1, :enabled, :dos)"_s,
                 {{u"line"_s, ++line},
                  {u"field"_s, QString::fromUtf16(r.field)},
                  {u"col"_s, col.isEmpty() ? QVariant() : QVariant(col)},
                  {u"enabled"_s, col.isEmpty() ? 0 : 1},
                  {u"dos"_s, r.dos ? 1 : 0},
                  {u"descr"_s, QString::fromUtf16(r.descr)}});
    }
}

// The form's boxes for the four employees of the test workbook.
inline InsuranceSettings testSettings(const QString &dest)
{
    // The numbers are texts here, as in the boxes of the form. Only the destination is left to the
    // caller.
    InsuranceSettings s;
    s.site_code = u"2"_s;
    s.list_kind = 0;
    s.listno = u"1"_s;
    // Takes the first preset, so the list of presets must not be empty.
    s.list_descr = insurance_list_presets().first();
    s.ym = u"140309"_s;
    s.excel_file = TestFolder::testData(u"insurance/payroll.xlsx"_s);
    s.sheet_index = u"1"_s;
    s.start_no = u"4"_s;
    s.end_no = u"7"_s;
    s.dest = dest;
    return s;
}
