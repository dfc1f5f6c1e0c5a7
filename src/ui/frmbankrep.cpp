/*
 * Collects the choices for a bank payment file, has BankTransfer produce it, and shows either the
 * result or the box that needs correcting. Choosing workshops loads their stored settings, which
 * select the bank, and the bank decides whether a file series is asked for. Both the file and the
 * printed list start from settingsFromBoxes, run inside the progress strip and report a failed
 * check as a BankBox, which boxOf turns into a widget to focus. The printed list opens in a
 * preview, and a PDF written from there is entered in the output history.
 */
#include "frmbankrep.h"

#include "bank/banklistreport.h"
#include "bank/banktext.h"
#include "base/apperror.h"
#include "data/bankstore.h"
#include "data/messages.h"
#include "data/money.h"
#include "data/sitestore.h"
#include "data/tdm.h"
#include "formboxes.h"
#include "helpwindow.h"
#include "history/outputhistory.h"
#include "persian/stom.h"
#include "progressstrip.h"
#include "report/report.h"
#include "report/reportpreview.h"
#include "workshopbox.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Today's Jalali date as the date box shows it.
QString today()
{
    // Cuts the eight digits of the date into year, month and day: 14030215 becomes 1403/02/15.
    const QString d = TStoM::curdate();
    return d.left(4) + u'/' + d.mid(4, 2) + u'/' + d.mid(6, 2);
}

// The deposit date box: YYYY/MM/DD in the digits of either keyboard (the core
// folds them), today's date to begin with.
QLineEdit *dateBox()
{
    auto *edit = new QLineEdit;
    // Two shapes pass: up to eight digits without slashes, or parts divided by slashes. Each part
    // may be short or empty, because the validator sees the text after every keystroke and must
    // let a half-typed date through. Both 14030215 and 1403/2/5 are accepted. Only the shape is
    // checked here, not whether the month or day exists.
    static const QRegularExpression date(
        u"[0-9\u06F0-\u06F9\u0660-\u0669]{0,8}|"
        u"[0-9\u06F0-\u06F9\u0660-\u0669]{0,4}(/[0-9\u06F0-\u06F9\u0660-\u0669]{0,2}){0,2}"_s);
    edit->setValidator(new QRegularExpressionValidator(date, edit));
    edit->setLayoutDirection(Qt::LeftToRight);
    edit->setText(today());
    edit->setToolTip(u"تاريخي که در فايل بانک نوشته مي شود ؛ پيش فرض امروز"_s);
    return edit;
}

} // namespace

TfrmBankRep::TfrmBankRep(QWidget *parent) : TaskForm(parent), m_transfer(std::make_unique<BankTransfer>(DM()))
{
    setWindowTitle(u"واريز به بانک"_s);
    setLayoutDirection(Qt::RightToLeft);
    resize(640, 560);

    siteBox = new WorkshopBox(WorkshopBox::Choice::Several);
    cxButtonEdit1 = siteBox->edit();
    edtExcelPassword = passwordBox();
    cxLookupComboBox1 = new QComboBox;
    lblSeries = new QLabel(u"سري فايل :"_s);
    cxCurrencyEdit1 = numberBox();
    edtDate = dateBox();

    // The order matters: buildForm places boxes that must already exist, and buildButtons creates
    // the buttons that the connections below use.
    QFormLayout *form = buildForm();
    QHBoxLayout *buttons = buildButtons();

    progressStrip = new ProgressStrip;
    lblResult = new QLabel;
    lblResult->setWordWrap(true);
    lblResult->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addStretch();
    outer->addLayout(buttons);
    outer->addWidget(progressStrip);
    outer->addWidget(lblResult);

    connect(siteBox, &WorkshopBox::chosen, this, &TfrmBankRep::load_settings);
    connect(cxLookupComboBox1, &QComboBox::currentIndexChanged, this, &TfrmBankRep::cxLookupComboBox1PropertiesChange);
    connect(cxButton1, &QPushButton::clicked, this, &TfrmBankRep::cxButton1Click);
    connect(cxButton2, &QPushButton::clicked, this, &TfrmBankRep::cxButton2Click);
    connect(cxButton3, &QPushButton::clicked, this, &TfrmBankRep::cxButton3Click);
    connect(cxButton4, &QPushButton::clicked, this, [this] { showFormHelp(this); });

    // No bank is chosen yet, so the series stays hidden until cxLookupComboBox1PropertiesChange
    // finds a bank that uses one.
    lblSeries->hide();
    cxCurrencyEdit1->hide();
}

QFormLayout *TfrmBankRep::buildForm()
{
    auto *form = new QFormLayout;
    form->addRow(u"کارگاه :"_s, siteBox);
    form->addRow(
        QString(),
        noteLabel(
            u"توجه : ميتوانيد چند سايت را با هم انتخاب کنيد ، در ليست انتخابي Ctrl را پايين نگاه داشته و با موس انتخاب کنيد"_s));
    workbook.addRows(form);
    form->addRow(u"پسورد فایل اکسل :"_s, edtExcelPassword);
    form->addRow(u"انتخاب بانک :"_s, cxLookupComboBox1);
    form->addRow(lblSeries, cxCurrencyEdit1);
    form->addRow(u"تاريخ واريز :"_s, edtDate);
    form->addRow(QString(), noteLabel(u"با انتخاب چند سايت ميتوانيد براي چند کارگاه يک فايل بانک تهيه کنيد"_s));
    form->addRow(QString(), noteLabel(u"فقط فرمت فايل بانک هايي که در ليست بانک ها آمده اند پشتيباني مي شود"_s));
    return form;
}

QHBoxLayout *TfrmBankRep::buildButtons()
{
    cxButton1 = new QPushButton(u"تهيه فايل بانک"_s);
    cxButton2 = new QPushButton(u"انصراف"_s);
    cxButton3 = new QPushButton(u"نمايش ليست"_s);
    cxButton4 = new QPushButton(u"راهنما"_s);
    return buttonRow({cxButton1, cxButton3}, {cxButton4, cxButton2});
}

TfrmBankRep::~TfrmBankRep() = default;

void TfrmBankRep::fillBanks()
{
    // Clearing the list and adding the first item both change the current index. The blocker keeps
    // those changes from running the bank handler for a bank nobody picked. Setting the index to
    // -1 then leaves the box without a choice.
    const QSignalBlocker quiet(cxLookupComboBox1);
    cxLookupComboBox1->clear();
    for (const BankRow &bank : BankStore(DM()).all())
        cxLookupComboBox1->addItem(bank.bank_name, bank.bank_id);
    cxLookupComboBox1->setCurrentIndex(-1);
}

void TfrmBankRep::FormShow()
{
    // The banks come first: load_settings looks for the stored bank in this list and would find
    // nothing in an empty one.
    fillBanks();
    if (siteBox->open())
        cxLookupComboBox1->setFocus();
}

void TfrmBankRep::load_settings(const QString &sites)
{
    const BankSettings s = m_transfer->load_settings(sites);
    workbook.show(s);
    if (!s.bank_id.isEmpty()) {
        // The id is looked up as a number, in the item data that fillBanks stored. When the list
        // lacks it, findData gives -1 and the current choice stays.
        const int i = cxLookupComboBox1->findData(s.bank_id.toLongLong());
        if (i >= 0)
            cxLookupComboBox1->setCurrentIndex(i);
    }
    cxLookupComboBox1PropertiesChange(); // the series of the bank, even when it stayed the same
}

// Runs on a change of bank, after settings are loaded and after a file is written. With no bank
// the id is empty and the series is hidden. When the series is shown, the stored value replaces
// whatever was typed in the box.
void TfrmBankRep::cxLookupComboBox1PropertiesChange()
{
    const QString bankId =
        cxLookupComboBox1->currentIndex() < 0 ? QString() : cxLookupComboBox1->currentData().toString();
    const bool shown = !bankId.isEmpty() && m_transfer->seriesShown(bankId);
    lblSeries->setVisible(shown);
    cxCurrencyEdit1->setVisible(shown);
    if (shown)
        cxCurrencyEdit1->setText(m_transfer->seriesOf(bankId));
}

BankSettings TfrmBankRep::settingsFromBoxes() const
{
    BankSettings s;
    s.sites = siteBox->codes();
    workbook.read(s);
    s.password = edtExcelPassword->text();
    if (cxLookupComboBox1->currentIndex() >= 0)
        s.bank_id = cxLookupComboBox1->currentData().toString();
    // The bank id must be set before this test. A hidden series box may still hold the number of
    // an earlier bank, so its text is taken only when the chosen bank uses a series.
    if (m_transfer->seriesShown(s.bank_id))
        s.series = cxCurrencyEdit1->text();
    // A box holding nothing but separators counts as no date, and s.date keeps its initial value.
    const QString date = edtDate->text();
    if (date != u"____/__/__"_s && date != u"//"_s)
        s.date = date;
    return s;
}

QWidget *TfrmBankRep::boxOf(BankBox box) const
{
    switch (box) {
    case BankBox::Site:
        return cxButtonEdit1;
    case BankBox::Bank:
        return cxLookupComboBox1;
    case BankBox::Series:
        return cxCurrencyEdit1;
    case BankBox::Date:
        return edtDate;
    // The remaining values, None among them, are answered by the workbook's own boxes.
    default:
        return workbook.boxOf(box);
    }
}

void TfrmBankRep::cxButton1Click()
{
    BankBox failed = BankBox::None;
    lblResult->clear();
    bool written = false;
    // The lines below read written and failed, so they rely on run having finished the lambda when
    // it returns. If generate does not complete, written stays false and no result is shown.
    progressStrip->run([&] { written = m_transfer->generate(settingsFromBoxes(), &failed); });
    // The end row found in the first workshop's sheet, in its read-only box.
    const QList<QPair<qint64, int>> &ends = m_transfer->list.detectedEnds;
    // The end row box belongs to the first workshop alone, so the detected row is shown only when
    // the first pair carries that workshop's code. This is done even when no file was written,
    // which lets the user see the row that was found.
    const std::optional<SiteRow> first = first_site(DM(), cxButtonEdit1->text());
    if (!ends.isEmpty() && first && ends.first().first == first->site_code)
        workbook.endNo->setText(QString::number(ends.first().second));
    if (written) {
        const PaymentList &list = m_transfer->list;
        // The isolates keep the path and the numbers in their own left-to-right order inside the
        // Persian text.
        lblResult->setText(
            u"فايل : %1\nتعداد : %2    جمع مبلغ : %3 ريال"_s.arg(ltrIsolate(m_transfer->lastFile),
                                                                 ltrIsolate(QString::number(list.cnt)),
                                                                 ltrIsolate(formatWholeRials(list.amt_sum))) +
            (m_transfer->monthNotes.isEmpty() ? QString() : u"\n"_s + m_transfer->monthNotes.join(u'\n')));
        cxLookupComboBox1PropertiesChange(); // the series stored with the file
    }
    // With no failed check this normally has nothing to focus. For the bank the list is also
    // opened, so that the user can choose at once.
    focusBox(boxOf(failed));
    if (failed == BankBox::Bank)
        cxLookupComboBox1->showPopup();
}

void TfrmBankRep::cxButton2Click()
{
    Close();
}

// The printed list of the payments the bank file would carry: the same checks
// and list, then the template "bank" in the preview.
void TfrmBankRep::cxButton3Click()
{
    BankBox failed = BankBox::None;
    lblResult->clear();
    // Created outside the lambda because it must outlive the run and then pass to the preview.
    auto report = std::make_unique<Report>();
    bool ready = false;
    // Read once, so the workshops recorded with a PDF are those the list was made for, even if the
    // boxes change while the preview is open.
    const BankSettings s = settingsFromBoxes();
    int count = 0;
    qint64 total = 0;
    progressStrip->run([&] {
        PaymentList list;
        if (!bank_list_data(*m_transfer, s, list, &failed))
            return;
        // The list ends with the lambda, so the two figures the history needs are copied out. The
        // flag ready is set only after prepare, so a failed check or an error on the way leaves it
        // false and no preview opens.
        count = list.cnt;
        total = list.amt_sum;
        report->loadTemplate(bank_list_template(DM()));
        report->setDataset(bank_list_dataset(list, DM()));
        report->prepare();
        ready = true;
    });
    focusBox(boxOf(failed));
    if (failed == BankBox::Bank)
        cxLookupComboBox1->showPopup();
    if (!ready)
        return;
    lastPreview = ReportPreview::open(std::move(report), this);
    // The bank list names no month: it is recorded under the month it is printed in.
    lastPreview->onPdfWritten = [sites = s.sites, count, total](const QString &path) {
        // The month is taken when the PDF is written, not when the preview opens: 14030215 gives
        // 140302.
        showRecordWarning(
            OutputHistory(DM()).recordFile(outputkind::banklist, sites, TStoM::curdate().left(6), path, count, total));
    };
}
