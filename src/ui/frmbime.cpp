/*
 * Gathers the settings of one workshop's monthly insurance list, has InsuranceList write the
 * files, and prints or redesigns the cover letter that goes with them. Choosing a workshop loads
 * its column mapping and stored settings into the boxes, and settingsFromBoxes reads them back for
 * each run. The file, letter and design buttons all go through generate, which reports whether the
 * run was written, not written or stopped, and each button decides from that what may follow. The
 * last letter's data stays in m_letter, so the designer can show real figures.
 */
#include "frmbime.h"

#include "base/apperror.h"
#include "data/messages.h"
#include "data/sitestore.h"
#include "data/tdm.h"
#include "formboxes.h"
#include "helpwindow.h"
#include "history/outputhistory.h"
#include "insurance/coverletter.h"
#include "progressstrip.h"
#include "report/missingtemplateerror.h"
#include "report/report.h"
#include "report/reportdesigner.h"
#include "report/reportpreview.h"
#include "workshopbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TfrmBime::TfrmBime(QWidget *parent) : TaskForm(parent), m_list(std::make_unique<InsuranceList>(DM()))
{
    setWindowTitle(u"تهيه ديسکت بيمه"_s);
    setLayoutDirection(Qt::RightToLeft);
    resize(620, 520);

    // buildForm lays out what buildBoxes created, and connectHandlers comes last because it needs
    // the boxes and the buttons.
    buildBoxes();
    QFormLayout *form = buildForm();
    QHBoxLayout *buttons = buildButtons();

    // What the last run wrote, under the buttons.
    lblResult = new QLabel;
    lblResult->setTextFormat(Qt::RichText);
    lblResult->setWordWrap(true);
    lblResult->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addStretch();
    outer->addLayout(buttons);
    progressStrip = new ProgressStrip;
    outer->addWidget(progressStrip);
    outer->addWidget(lblResult);

    connectHandlers();
}

void TfrmBime::buildBoxes()
{
    siteBox = new WorkshopBox(WorkshopBox::Choice::One);
    cxButtonEdit1 = siteBox->edit();
    cxComboBox1 = new QComboBox;
    // The position in this list is the value stored as list_kind, so reordering the kinds would
    // change the meaning of settings already saved.
    cxComboBox1->addItems(insurance_list_kinds());
    cxListNo = numberBox();
    cxListNo->setText(u"1"_s);
    cxComboBox2 = new QComboBox;
    // The presets are only suggestions: the clerk may type another description, and
    // settingsFromBoxes takes the text rather than the index.
    cxComboBox2->setEditable(true);
    cxComboBox2->addItems(insurance_list_presets());
    cxMaskEdit1 = new QLineEdit;
    // The mask supplies the slash itself, so a stored month of 140302 appears as 1403/02. Its
    // digits are optional, which means that a partly filled month can be read from the box and has
    // to be checked later.
    cxMaskEdit1->setInputMask(u"0000/00;_"_s);
    cxMaskEdit1->setLayoutDirection(Qt::LeftToRight);
    cxButtonEdit2 = new QLineEdit;
    makePathBox(cxButtonEdit2);
    excelButton = new QToolButton;
    cxSheet = numberBox();
    cxSheet->setReadOnly(true);
    cxSheet->setEnabled(false); // set in the column mapping form or the workshop editor
    cxSheet->setToolTip(u"اولين Sheet با عدد 1 دومي با عدد 2 و ..."_s);
    edtExcelPassword = new QLineEdit;
    edtExcelPassword->setEchoMode(QLineEdit::Password);
    cxStartNo = numberBox();
    cxEndNo = numberBox();
    cxEndNo->setToolTip(u"جمع ليست نبايد جزو شماره پايان باشد"_s);
    cxCheckBox1 = new QCheckBox(u"تشخیص هوشمند"_s);
    cxCheckBox1->setToolTip(u"زیر شماره DSW ID1 اگر خالی باشد اطلاعات به پایان رسیده است"_s);
    cxButtonEdit3 = new QLineEdit;
    makePathBox(cxButtonEdit3);
    destButton = new QToolButton;
}

QFormLayout *TfrmBime::buildForm()
{
    auto *form = new QFormLayout;
    form->addRow(u"کارگاه :"_s, siteBox);
    form->addRow(u"نوع ليست :"_s, cxComboBox1);
    form->addRow(u"شماره ليست :"_s, cxListNo);
    form->addRow(u"شرح ليست :"_s, cxComboBox2);
    form->addRow(u"سال و ماه :"_s, cxMaskEdit1);
    form->addRow(u"فايل اکسل :"_s, withButton(cxButtonEdit2, excelButton));
    form->addRow(u"شماره Sheet در اکسل :"_s, cxSheet);
    form->addRow(u"پسورد فایل اکسل :"_s, edtExcelPassword);
    form->addRow(u"رديف شروع اطلاعات :"_s, cxStartNo);
    // The end row and the detection that replaces it share one form row. Zero margins keep the box
    // in line with the boxes above and below.
    auto *endRow = new QWidget;
    auto *endLayout = new QHBoxLayout(endRow);
    endLayout->setContentsMargins(0, 0, 0, 0);
    endLayout->addWidget(cxEndNo);
    endLayout->addWidget(cxCheckBox1);
    form->addRow(u"رديف پايان اطلاعات :"_s, endRow);
    form->addRow(u"مسير تهيه فايل هاي بيمه :"_s, withButton(cxButtonEdit3, destButton));
    return form;
}

QHBoxLayout *TfrmBime::buildButtons()
{
    cxButton1 = new QPushButton(u"تهيه فايل بيمه"_s);
    cxButton2 = new QPushButton(u"انصراف"_s);
    cxButton3 = new QPushButton(u"چاپ  فرم بيمه"_s);
    cxButton4 = new QPushButton(u"تغيير گزارش"_s);
    helpButton = new QPushButton(u"راهنما"_s);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cxButton1);
    buttons->addWidget(cxButton3);
    buttons->addWidget(cxButton4);
    buttons->addStretch();
    buttons->addWidget(helpButton);
    buttons->addWidget(cxButton2);
    return buttons;
}

void TfrmBime::connectHandlers()
{
    connect(siteBox, &WorkshopBox::chosen, this, &TfrmBime::siteChosen);
    connect(excelButton, &QToolButton::clicked, this, &TfrmBime::cxButtonEdit2PropertiesButtonClick);
    connect(destButton, &QToolButton::clicked, this, &TfrmBime::cxButtonEdit3PropertiesButtonClick);
    connect(cxCheckBox1, &QCheckBox::toggled, this, &TfrmBime::cxCheckBox1PropertiesChange);
    connect(cxButton1, &QPushButton::clicked, this, &TfrmBime::cxButton1Click);
    connect(cxButton2, &QPushButton::clicked, this, &TfrmBime::cxButton2Click);
    connect(cxButton3, &QPushButton::clicked, this, &TfrmBime::cxButton3Click);
    connect(cxButton4, &QPushButton::clicked, this, &TfrmBime::cxButton4Click);
    connect(helpButton, &QPushButton::clicked, this, [this] { showFormHelp(this); });
}

TfrmBime::~TfrmBime() = default;

void TfrmBime::FormShow()
{
    // The focus moves on to the list kind only when open returns true.
    if (siteBox->open())
        cxComboBox1->setFocus();
}

void TfrmBime::siteChosen(const QString &siteCode)
{
    // The mapping is loaded before load_settings tests the code, so it is renewed even when the
    // code restores no settings.
    m_mapping = m_list->load_mapping(siteCode);
    load_settings(siteCode);
}

void TfrmBime::showSiteMonth(const QString &siteCode, const QString &ym)
{
    // The code goes in before the month. load_settings writes the month box too, so if choosing
    // the workshop restores its settings, the month asked for here still has the last word.
    siteBox->setCodes(siteCode);
    cxMaskEdit1->setText(ym);
}

void TfrmBime::load_settings(const QString &siteCode)
{
    if (!SiteCode::parse(siteCode))
        return; // a code that is not a whole number restores nothing
    const InsuranceSettings s = m_list->load_settings(siteCode);
    cxMaskEdit1->setText(s.ym);
    cxComboBox1->setCurrentIndex(s.list_kind);
    cxListNo->setText(s.listno);
    cxComboBox2->setEditText(s.list_descr);
    cxButtonEdit2->setText(s.excel_file);
    cxSheet->setText(s.sheet_index);
    cxStartNo->setText(s.start_no);
    cxButtonEdit3->setText(s.dest);
    // The detection first, then the end row: turning the detection off empties
    // the box, and the end row of this workshop must survive that.
    cxCheckBox1->setChecked(s.smart_end);
    // Called directly because toggled is emitted only when the check mark really changes. If the
    // stored state equals the present one, the box would otherwise not be brought into line. When
    // the signal has already run the handler, this second call does no harm, since the end row is
    // filled in afterwards.
    cxCheckBox1PropertiesChange(s.smart_end);
    cxEndNo->setText(s.end_no);
}

void TfrmBime::cxButtonEdit2PropertiesButtonClick()
{
    // The dialog starts from the path now in the box. An empty answer leaves that path as it was.
    const QString file =
        dialogProvider()->openFileName(u"Excel Files (*.xls;*.xlsx)|*.xls;*.xlsx"_s, cxButtonEdit2->text());
    if (!file.isEmpty())
        cxButtonEdit2->setText(file);
}

void TfrmBime::cxButtonEdit3PropertiesButtonClick()
{
    const QString folder = dialogProvider()->folderName(cxButtonEdit3->text());
    if (!folder.isEmpty())
        cxButtonEdit3->setText(folder);
}

// The test reads the box's enabled state, so it must come before setEnabled changes it. Turning
// the detection off clears the box only if it was disabled until then; a repeated call with off
// keeps a row the clerk has typed. For example, with 45 in an enabled box, a call with false
// leaves 45 in place, while a call with true empties and disables it.
void TfrmBime::cxCheckBox1PropertiesChange(bool on)
{
    // Either way the end row box is left empty; the detection finds the end itself.
    if (on || !cxEndNo->isEnabled())
        cxEndNo->clear();
    cxEndNo->setEnabled(!on);
}

InsuranceSettings TfrmBime::settingsFromBoxes() const
{
    InsuranceSettings s;
    s.site_code = siteBox->codes();
    s.list_kind = cxComboBox1->currentIndex();
    s.listno = cxListNo->text();
    s.list_descr = cxComboBox2->currentText();
    // Removes what the mask adds, leaving digits only: 1403/02 becomes 140302, the form in which
    // the month is also passed to the output history.
    s.ym = cxMaskEdit1->text().remove(u'/').remove(u'_');
    s.excel_file = cxButtonEdit2->text();
    s.sheet_index = cxSheet->text();
    // The password comes from the box alone; load_settings does not fill it in.
    s.password = edtExcelPassword->text();
    s.start_no = cxStartNo->text();
    s.end_no = cxEndNo->text();
    s.smart_end = cxCheckBox1->isChecked();
    s.dest = cxButtonEdit3->text();
    return s;
}

QWidget *TfrmBime::boxOf(InsuranceBox box) const
{
    switch (box) {
    case InsuranceBox::Site:
        return cxButtonEdit1;
    case InsuranceBox::ListKind:
        return cxComboBox1;
    case InsuranceBox::ListNo:
        return cxListNo;
    case InsuranceBox::Ym:
        return cxMaskEdit1;
    case InsuranceBox::ExcelFile:
        return cxButtonEdit2;
    case InsuranceBox::Sheet:
        return cxSheet;
    case InsuranceBox::StartNo:
        return cxStartNo;
    case InsuranceBox::EndNo:
        return cxEndNo;
    case InsuranceBox::Dest:
        return cxButtonEdit3;
    // The column mapping has no box on this form, and None means that no check failed. Both end in
    // null, which focusBox accepts.
    case InsuranceBox::Columns:
    case InsuranceBox::None:
        break;
    }
    return nullptr;
}

// Runs one generation inside the progress strip, followed by the caller's extra step if the files
// were written. That step belongs to the same run, so its errors and a stop by the user are
// handled like those of the generation itself.
TfrmBime::Outcome TfrmBime::generate(const std::function<void()> &then)
{
    InsuranceBox failed = InsuranceBox::None;
    lblResult->clear();
    bool written = false;
    bool stopped = false;
    bool done = false;
    progressStrip->run([&] {
        try {
            written = m_list->generate(settingsFromBoxes(), &failed);
            if (written && then)
                then();
            // Set only after the extra step has finished. If that step raises an error, written is
            // true but done stays false: the outcome is then NotWritten, and no letter is opened
            // from a half-prepared report.
            done = written;
        } catch (const Cancelled &) {
            // The stop is noted for the outcome and thrown on, so that the progress strip learns
            // of it as well.
            stopped = true;
            throw;
        }
    });
    // Tests written rather than done: the files exist even when the extra step failed, and the
    // clerk should see what was produced.
    if (written)
        showResult(m_list->lastResult.summary());
    focusBox(boxOf(failed));
    // A stop counts before anything else, so stopping during the extra step gives Stopped even
    // though the files are already written.
    return stopped ? Outcome::Stopped : done ? Outcome::Written : Outcome::NotWritten;
}

void TfrmBime::cxButton1Click()
{
    generate();
}

// The letter of the list just written, in the preview; or, when the clerk
// keeps the month's pair already in the destination, the letter of that pair.
// Never an earlier run's figures from memory.
void TfrmBime::cxButton3Click()
{
    // Created outside the lambda so that it outlives the run and can be handed to the preview.
    auto report = std::make_unique<Report>();
    const QString site = siteBox->codes();
    const Outcome outcome = generate([&] {
        std::shared_ptr<MemoryDataset> letter = cover_letter_dataset(DM(), *m_list, site);
        report->loadTemplate(cover_letter_template(DM()));
        report->setDataset(letter);
        report->prepare();
        // Assigned last: if the template or the preparation fails, m_letter keeps the previous
        // letter's data. The report and m_letter share the same dataset.
        m_letter = letter;
    });
    // Both conditions are needed. NotWritten alone also covers failed checks and errors, after
    // which no letter may be shown.
    if (outcome == Outcome::NotWritten && m_list->keptExistingPair) {
        // The clerk kept the month's pair: the letter is printed from it as it stands.
        const InsuranceSettings s = settingsFromBoxes();
        // This work runs outside the progress strip, so showingErrors presents its errors. The
        // report opens only if every step succeeded.
        const bool ready = showingErrors([&] {
            std::shared_ptr<MemoryDataset> letter = cover_letter_of_existing_pair(DM(), s.dest, s);
            report->loadTemplate(cover_letter_template(DM()));
            report->setDataset(letter);
            report->prepare();
            m_letter = letter;
        });
        if (ready)
            openLetter(std::move(report));
        return;
    }
    if (outcome == Outcome::Written)
        openLetter(std::move(report));
}

// The letter's preview; a PDF written from it is put on the office's record.
void TfrmBime::openLetter(std::unique_ptr<Report> report)
{
    lastPreview = ReportPreview::open(std::move(report), this);
    // The lambda holds its own copy, so a PDF saved later is recorded under the workshop and month
    // the boxes held when the preview opened, whatever is chosen in the form meanwhile.
    const InsuranceSettings s = settingsFromBoxes();
    lastPreview->onPdfWritten = [s](const QString &path) {
        showRecordWarning(OutputHistory(DM()).recordFile(outputkind::letter, s.site_code, s.ym, path));
    };
}

// The letter's template in the designer, after the generation whatever its
// outcome, with the last letter's row or the sample row. A missing template
// is said and named; the designer then starts an empty one under its name.
void TfrmBime::cxButton4Click()
{
    if (generate() == Outcome::Stopped)
        return; // the user stopped the run: nothing more
    Report report;
    // Stays empty unless the template is missing; the designer then receives the same message the
    // user has just seen.
    QString note;
    try {
        report.loadTemplate(cover_letter_template(DM()));
    } catch (const MissingTemplateError &e) {
        MessageDialog(e.message(), TMsgDlgType::mtWarning, mbOK);
        note = e.message();
    } catch (const AppError &e) {
        // A file that is no template of ours is not overwritten by an empty one.
        MessageDialog(e.message(), TMsgDlgType::mtError, mbOK);
        return;
    }
    // m_letter is null until cxButton3Click has prepared a letter, and the sample stands in until
    // then. The generation just run from this button passes no extra step, so it does not renew
    // m_letter: the designer shows the letter last prepared for printing.
    report.setDataset(m_letter ? m_letter : cover_letter_sample());
    ReportDesigner::design(report, this, note);
}

void TfrmBime::cxButton2Click()
{
    Close();
}

void TfrmBime::showResult(const QString &summary)
{
    // Tahoma's own leading sets its lines too close: each line gets room of its own.
    QString html = u"<div style=\"line-height:135%\">"_s;
    // The label shows rich text, so each line is escaped before the break is added. Without that,
    // a path containing & or < could be taken for markup and shown wrongly.
    for (const QString &line : summary.split(u"\r\n"_s))
        html += line.toHtmlEscaped() + u"<br>"_s;
    lblResult->setText(html + u"</div>"_s);
}
