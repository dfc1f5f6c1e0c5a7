/*
 * Shows the payroll sheets of the chosen workshops as a list or as payslips, or opens the matching
 * report template in the designer. Both buttons take one copy of the boxes' settings, read the
 * records under the progress strip, load the template by the form's kind and attach the records to
 * the report. They differ in strictness: showing runs the full check and needs a template, while
 * designing needs only a chosen workshop and can start from a missing one. The dataset is shared,
 * because the PDF callback needs it after the click handler has returned.
 */
#include "frmpaylist.h"

#include "base/apperror.h"
#include "data/messages.h"
#include "data/sitestore.h"
#include "data/tdm.h"
#include "formboxes.h"
#include "helpwindow.h"
#include "history/outputhistory.h"
#include "progressstrip.h"
#include "report/missingtemplateerror.h"
#include "report/report.h"
#include "report/reportdesigner.h"
#include "report/reportpreview.h"
#include "workshopbox.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TfrmPayList::TfrmPayList(QWidget *parent) : TaskForm(parent), m_payList(std::make_unique<PayList>(DM()))
{
    setWindowTitle(u"ليست حقوق"_s);
    setLayoutDirection(Qt::RightToLeft);
    resize(640, 520);

    siteBox = new WorkshopBox(WorkshopBox::Choice::Several);
    cxButtonEdit1 = siteBox->edit();
    cxMaskEdit1 = new QLineEdit;
    cxMaskEdit1->setInputMask(u"0000/00;_"_s);
    // Keeps the year to the left of the month inside the right-to-left form.
    cxMaskEdit1->setLayoutDirection(Qt::LeftToRight);
    edtExcelPassword = passwordBox();

    auto *form = new QFormLayout;
    form->addRow(u"کارگاه :"_s, siteBox);
    form->addRow(
        QString(),
        noteLabel(
            u"توجه : ميتوانيد چند سايت را با هم انتخاب کنيد ، در ليست انتخابي Ctrl را پايين نگاه داشته و با موس انتخاب کنيد"_s));
    workbook.addRows(form);
    form->addRow(u"سال و ماه :"_s, cxMaskEdit1);
    form->addRow(u"پسورد فایل اکسل :"_s, edtExcelPassword);
    form->addRow(QString(), noteLabel(u"با انتخاب چند سايت ميتوانيد براي چند کارگاه يک فايل بانک تهيه کنيد"_s));
    form->addRow(QString(), noteLabel(u"براي تغيير فيش ميتوانيد از طريق منوي تغيير گزارش اقدام نماييد"_s));
    form->addRow(
        QString(),
        noteLabel(u"قبل از تغيير گزارش لازم است از فايل هاي گزارشات در فودر reports نسخه پشتيبان تهيه کنيد"_s));

    cxButton1 = new QPushButton(u"نمايش ليست حقوق"_s);
    cxButton3 = new QPushButton(u"تغيير گزارش"_s);
    cxButton2 = new QPushButton(u"انصراف"_s);
    cxButton4 = new QPushButton(u"راهنما"_s);
    QHBoxLayout *buttons = buttonRow({cxButton1, cxButton3}, {cxButton4, cxButton2});

    progressStrip = new ProgressStrip;
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addStretch();
    outer->addLayout(buttons);
    outer->addWidget(progressStrip);

    // Each new choice of workshops reloads the workbook boxes and the month.
    connect(siteBox, &WorkshopBox::chosen, this, &TfrmPayList::load_settings);
    connect(cxButton1, &QPushButton::clicked, this, &TfrmPayList::cxButton1Click);
    connect(cxButton3, &QPushButton::clicked, this, &TfrmPayList::cxButton3Click);
    connect(cxButton2, &QPushButton::clicked, this, &TfrmPayList::cxButton2Click);
    connect(cxButton4, &QPushButton::clicked, this, [this] { showFormHelp(this); });
}

TfrmPayList::~TfrmPayList() = default;

// The captions are chosen here and not in the constructor, because the opener sets the kind only
// after the form is built.
void TfrmPayList::FormShow()
{
    if (siteBox->open())
        cxMaskEdit1->setFocus();
    cxButton1->setText(kind == u"fish"_s ? u"نمايش فيش حقوقي"_s : u"نمايش ليست حقوق"_s);
    if (kind == u"fish"_s)
        setWindowTitle(u"فيش حقوقي"_s);
}

// Overwrites the workbook boxes and the month with the stored values; the password box keeps what
// was typed.
void TfrmPayList::load_settings(const QString &sites)
{
    const PayListSettings s = m_payList->load_settings(sites);
    workbook.show(s);
    cxMaskEdit1->setText(s.ym);
}

PayListSettings TfrmPayList::settingsFromBoxes() const
{
    PayListSettings s;
    s.sites = siteBox->codes();
    workbook.read(s);
    // Leaves only the digits: 1403/05 becomes 140305, and an untouched box, which still holds the
    // mask's slash, becomes an empty string.
    s.ym = cxMaskEdit1->text().remove(u'/').remove(u'_').trimmed();
    s.password = edtExcelPassword->text();
    return s;
}

QWidget *TfrmPayList::boxOf(BankBox box) const
{
    switch (box) {
    case BankBox::Site:
        return cxButtonEdit1;
    default:
        return workbook.boxOf(box); // the year and month box keeps the focus where it was
    }
}

// Returns null if the work under the strip ends before the assignment, so both callers test the
// result. The lambda writes to a local by reference and so must finish within run().
std::shared_ptr<MemoryDataset> TfrmPayList::readRecords(const PayListSettings &s)
{
    std::shared_ptr<MemoryDataset> data;
    progressStrip->run([&] { data = m_payList->fill_pay_list(s); });
    return data;
}

// The kind's template; a missing one is said and named (`note` then holds the
// message for the designer, which starts an empty report under its name).
bool TfrmPayList::loadTemplate(Report &report, QString *note)
{
    try {
        report.loadTemplate(m_payList->templatePath(kind));
    } catch (const MissingTemplateError &e) {
        MessageDialog(e.message(), TMsgDlgType::mtWarning, mbOK, 0);
        if (note)
            *note = e.message();
        // The caller decides by its argument: with a note the missing template is acceptable and
        // the work goes on, with null it stops here.
        return note != nullptr;
    } catch (const AppError &e) {
        // A file that is no template of ours is not overwritten by an empty one.
        MessageDialog(e.message(), TMsgDlgType::mtError, mbOK, 0);
        return false;
    }
    return true;
}

void TfrmPayList::cxButton1Click()
{
    const PayListSettings s = settingsFromBoxes();
    BankBox failed = BankBox::None;
    // The check reports which box failed, and the focus goes there before any workbook is read.
    showingErrors([&] { failed = m_payList->check(s); });
    if (failed != BankBox::None) {
        focusBox(boxOf(failed));
        return;
    }
    const std::shared_ptr<MemoryDataset> data = readRecords(s);
    if (!data)
        return;
    auto report = std::make_unique<Report>();
    if (!loadTemplate(*report, nullptr))
        return;
    // The records must be attached before prepare() runs; if that run does not succeed, no preview
    // opens.
    report->setDataset(data);
    if (!progressStrip->run([&] { report->prepare(); }))
        return;
    // The preview takes over the report, so `report` is empty from here on.
    lastPreview = ReportPreview::open(std::move(report), this);
    const QString recorded = kind == u"fish"_s ? outputkind::payslips : outputkind::paylist;
    // The PDF may be written long after this click, when the boxes already show something else.
    // The settings are therefore captured by value and the dataset by shared pointer, so that the
    // history records the workshops, month, row count and net total of this preview.
    lastPreview->onPdfWritten = [recorded, s, data](const QString &path) {
        showRecordWarning(
            OutputHistory(DM()).recordFile(recorded, s.sites, s.ym, path, data->rowCount(), PayList::netTotal(*data)));
    };
}

// The kind's template in the designer with the records of the boxes' workshops,
// read without the show button's checks.
void TfrmPayList::cxButton3Click()
{
    const PayListSettings s = settingsFromBoxes();
    if (s.sites.isEmpty()) {
        ShowInformation(u"ابتدا کارگاه را انتخاب نماييد"_s);
        return;
    }
    const std::shared_ptr<MemoryDataset> data = readRecords(s);
    if (!data)
        return;
    Report report;
    // Stays empty when the template loads.
    QString note;
    if (!loadTemplate(report, &note))
        return;
    report.setDataset(data);
    ReportDesigner::design(report, this, note);
}

void TfrmPayList::cxButton2Click()
{
    Close();
}
