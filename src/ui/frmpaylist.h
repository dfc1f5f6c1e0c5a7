#pragma once

#include "bank/paylist.h"
#include "siteworkbookboxes.h"
#include "taskform.h"

#include <QPointer>
#include <memory>

class ProgressStrip;
class QLabel;
class QLineEdit;
class QPushButton;
class WorkshopBox;
class Report;
class ReportPreview;

// The payroll form, opened as the payroll list (kind "list") and as the
// payslips (kind "fish"): the payroll sheets of one or several workshops shown
// through the kind's template, which "تغيير گزارش" opens in the designer. The
// work is the core's PayList.
class TfrmPayList : public TaskForm {
    Q_OBJECT
public:
    explicit TfrmPayList(QWidget *parent = nullptr);
    ~TfrmPayList() override;

    WorkshopBox *siteBox = nullptr;                // workshops
    QLineEdit *cxButtonEdit1 = nullptr;            // siteBox's codes
    SiteWorkbookBoxes workbook;                    // the first workshop's workbook, shown only
    QLineEdit *cxButtonEdit2 = workbook.file;      // workbook
    QLineEdit *cxCurrencyEdit2 = workbook.sheet;   // sheet
    QLineEdit *cxCurrencyEdit3 = workbook.startNo; // start row
    QLineEdit *cxCurrencyEdit4 = workbook.endNo;   // end row
    QLineEdit *cxMaskEdit1 = nullptr;              // year and month, 0000/00
    QLineEdit *edtExcelPassword = nullptr;
    QPushButton *cxButton1 = nullptr; // show
    QPushButton *cxButton3 = nullptr; // change report
    QPushButton *cxButton2 = nullptr; // close
    QPushButton *cxButton4 = nullptr; // help
    ProgressStrip *progressStrip = nullptr;

    PayListSettings settingsFromBoxes() const;
    QPointer<ReportPreview> lastPreview; // the preview of the last show (the tests read it)

public slots:
    void cxButton1Click();
    void cxButton3Click();
    void cxButton2Click();

protected:
    void FormShow() override;

private:
    std::unique_ptr<PayList> m_payList;

    void load_settings(const QString &sites);
    QWidget *boxOf(BankBox box) const;
    std::shared_ptr<MemoryDataset> readRecords(const PayListSettings &s);
    bool loadTemplate(Report &report, QString *note);
};
