#include "siteworkbookboxes.h"

#include "formboxes.h"

#include <QFormLayout>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

SiteWorkbookBoxes::SiteWorkbookBoxes()
    : file(shownOnlyBox(new QLineEdit)), sheet(shownOnlyBox(numberBox())), startNo(shownOnlyBox(numberBox())),
      endNo(shownOnlyBox(numberBox()))
{
    makePathBox(file);
    sheet->setToolTip(u"اولين Sheet با عدد 1 دومي با عدد 2 و ..."_s);
    endNo->setToolTip(u"جمع ليست نبايد جزو شماره پايان باشد"_s);
}

void SiteWorkbookBoxes::addRows(QFormLayout *form) const
{
    form->addRow(u"فايل اکسل :"_s, file);
    form->addRow(u"شماره Sheet در اکسل :"_s, sheet);
    form->addRow(u"رديف شروع اطلاعات :"_s, startNo);
    form->addRow(u"رديف پايان اطلاعات :"_s, endNo);
}

void SiteWorkbookBoxes::show(const SiteWorkbook &workbook) const
{
    file->setText(workbook.excel_file);
    sheet->setText(workbook.sheet_index);
    startNo->setText(workbook.start_no);
    endNo->setText(workbook.end_no);
}

void SiteWorkbookBoxes::read(SiteWorkbook &workbook) const
{
    workbook.excel_file = file->text();
    workbook.sheet_index = sheet->text();
    workbook.start_no = startNo->text();
    workbook.end_no = endNo->text();
}

QWidget *SiteWorkbookBoxes::boxOf(BankBox box) const
{
    switch (box) {
    case BankBox::ExcelFile:
        return file;
    case BankBox::Sheet:
        return sheet;
    case BankBox::StartNo:
        return startNo;
    case BankBox::EndNo:
        return endNo;
    default:
        return nullptr;
    }
}
