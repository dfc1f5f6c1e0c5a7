#pragma once

#include "insurance/insurancelist.h"
#include "taskform.h"

#include <QList>
#include <QPointer>
#include <functional>
#include <memory>

class MemoryDataset;
class ProgressStrip;
class ReportPreview;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class WorkshopBox;

// The insurance diskette form: one month of a workshop's payroll workbook to
// the insurance file pair. The work is the core's InsuranceList; the form moves
// its boxes in and out and puts the focus where a check failed.
class TfrmBime : public TaskForm {
    Q_OBJECT
public:
    explicit TfrmBime(QWidget *parent = nullptr);
    ~TfrmBime() override;

    // The boxes, named after their captions' roles (the tests drive them).
    WorkshopBox *siteBox = nullptr;     // workshop
    QLineEdit *cxButtonEdit1 = nullptr; // siteBox's code
    QComboBox *cxComboBox1 = nullptr;   // list kind
    QLineEdit *cxListNo = nullptr;      // list number
    QComboBox *cxComboBox2 = nullptr;   // description, editable with presets
    QLineEdit *cxMaskEdit1 = nullptr;   // year and month, 0000/00
    QLineEdit *cxButtonEdit2 = nullptr; // workbook
    QToolButton *excelButton = nullptr;
    QLineEdit *cxSheet = nullptr; // sheet number, shown only
    QLineEdit *edtExcelPassword = nullptr;
    QLineEdit *cxStartNo = nullptr;
    QLineEdit *cxEndNo = nullptr;
    QCheckBox *cxCheckBox1 = nullptr;   // smart end detection
    QLineEdit *cxButtonEdit3 = nullptr; // destination folder
    QToolButton *destButton = nullptr;
    QPushButton *cxButton1 = nullptr; // generate
    QPushButton *cxButton2 = nullptr; // close
    QPushButton *cxButton3 = nullptr; // generate, then print the cover letter
    QPushButton *cxButton4 = nullptr; // generate, then change the letter's template
    QPushButton *helpButton = nullptr;
    ProgressStrip *progressStrip = nullptr;
    QLabel *lblResult = nullptr; // what the last run wrote

    InsuranceList &list() { return *m_list; }
    // The letter's preview the last print opened, while it is open.
    QPointer<ReportPreview> lastPreview;
    InsuranceSettings settingsFromBoxes() const;

    // The workshop's settings in the boxes, then the month `ym` (yyyymm).
    void showSiteMonth(const QString &siteCode, const QString &ym);

public slots:
    void cxButtonEdit2PropertiesButtonClick();
    void cxButtonEdit3PropertiesButtonClick();
    void cxCheckBox1PropertiesChange(bool on);
    void cxButton1Click();
    void cxButton2Click();
    void cxButton3Click();
    void cxButton4Click();

protected:
    void FormShow() override;

private:
    std::unique_ptr<InsuranceList> m_list;
    QList<MappingRow> m_mapping;
    // The dataset of the last letter printed since the form opened.
    std::shared_ptr<MemoryDataset> m_letter;

    enum class Outcome { Written, NotWritten, Stopped };
    // The generation, and `then` in the same run once the pair is written.
    Outcome generate(const std::function<void()> &then = {});

    void buildBoxes();
    QFormLayout *buildForm();
    QHBoxLayout *buildButtons();
    void connectHandlers();
    // The workshop's mapping and settings, once its code is chosen.
    void siteChosen(const QString &siteCode);
    void load_settings(const QString &siteCode);
    QWidget *boxOf(InsuranceBox box) const;
    void showResult(const QString &summary);
};
