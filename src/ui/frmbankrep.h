#pragma once

#include "bank/banktransfer.h"
#include "taskform.h"

#include <memory>

class ProgressStrip;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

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
    QLineEdit *cxButtonEdit1 = nullptr; // workshops
    QToolButton *siteButton = nullptr;
    QLineEdit *cxButtonEdit2 = nullptr;   // workbook, shown only
    QLineEdit *cxCurrencyEdit2 = nullptr; // sheet, shown only
    QLineEdit *cxCurrencyEdit3 = nullptr; // start row, shown only
    QLineEdit *cxCurrencyEdit4 = nullptr; // end row, shown only
    QLineEdit *edtExcelPassword = nullptr;
    QComboBox *cxLookupComboBox1 = nullptr; // bank
    QLabel *lblSeries = nullptr;
    QLineEdit *cxCurrencyEdit1 = nullptr; // file series
    QLineEdit *edtDate = nullptr;         // deposit date
    QPushButton *cxButton1 = nullptr;     // make the bank file
    QPushButton *cxButton2 = nullptr;     // close
    QPushButton *cxButton4 = nullptr;     // help
    ProgressStrip *progressStrip = nullptr;
    QLabel *lblResult = nullptr; // the file the last run wrote

    BankTransfer &transfer() { return *m_transfer; }
    BankSettings settingsFromBoxes() const;

public slots:
    void cxButtonEdit1PropertiesButtonClick();
    void cxButtonEdit1Exit();
    void cxLookupComboBox1PropertiesChange();
    void cxButton1Click();
    void cxButton2Click();

protected:
    void FormShow() override;

private:
    std::unique_ptr<BankTransfer> m_transfer;

    void fillBanks();
    void load_settings(const QString &sites);
    QWidget *boxOf(BankBox box) const;
};
