#pragma once

#include "bank/banktransfer.h"
#include "siteworkbookboxes.h"
#include "taskform.h"

#include <QPointer>
#include <memory>

class ProgressStrip;
class ReportPreview;
class QComboBox;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class WorkshopBox;

// The bank transfer form: the payment list of one or several workshops to the
// chosen bank's file. The work is the core's BankTransfer; the form shows the
// settings of the first workshop, keeps the bank each workshop used last, and
// puts the focus where a check failed.
class TfrmBankRep : public TaskForm {
    Q_OBJECT
public:
    explicit TfrmBankRep(QWidget *parent = nullptr);
    ~TfrmBankRep() override;

    // The boxes under their roles' names (the tests drive them).
    WorkshopBox *siteBox = nullptr;                // workshops
    QLineEdit *cxButtonEdit1 = nullptr;            // siteBox's codes
    SiteWorkbookBoxes workbook;                    // the first workshop's workbook, shown only
    QLineEdit *cxButtonEdit2 = workbook.file;      // workbook
    QLineEdit *cxCurrencyEdit2 = workbook.sheet;   // sheet
    QLineEdit *cxCurrencyEdit3 = workbook.startNo; // start row
    QLineEdit *cxCurrencyEdit4 = workbook.endNo;   // end row
    QLineEdit *edtExcelPassword = nullptr;
    QComboBox *cxLookupComboBox1 = nullptr; // bank
    QLabel *lblSeries = nullptr;
    QLineEdit *cxCurrencyEdit1 = nullptr; // file series
    QLineEdit *edtDate = nullptr;         // deposit date
    QPushButton *cxButton1 = nullptr;     // make the bank file
    QPushButton *cxButton2 = nullptr;     // close
    QPushButton *cxButton3 = nullptr;     // show the list of payments
    QPushButton *cxButton4 = nullptr;     // help
    ProgressStrip *progressStrip = nullptr;
    QLabel *lblResult = nullptr; // the file the last run wrote

    BankTransfer &transfer() { return *m_transfer; }
    // The list's preview the last show opened, while it is open.
    QPointer<ReportPreview> lastPreview;
    BankSettings settingsFromBoxes() const;

public slots:
    void cxLookupComboBox1PropertiesChange();
    void cxButton1Click();
    void cxButton2Click();
    void cxButton3Click();

protected:
    void FormShow() override;

private:
    std::unique_ptr<BankTransfer> m_transfer;

    QFormLayout *buildForm();
    QHBoxLayout *buildButtons();
    void fillBanks();
    void load_settings(const QString &sites);
    QWidget *boxOf(BankBox box) const;
};
