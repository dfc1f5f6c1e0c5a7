#pragma once

#include "dbase/dbftable.h"
#include "insurance/insurancefile.h"
#include "taskform.h"

#include <QList>
#include <QPointer>

class InsuranceTableModel;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;
class ReportPreview;
class QToolButton;

// The insurance file viewer: any insurance file pair, its employee records and
// its header in two grids with the Persian texts decoded, the totals it adds up
// itself coloured against the header's, the records the portal would reject,
// printing and export to a workbook. Edits only while "اجازه تغيير" is checked.
class TfrmBimeFile : public TaskForm {
    Q_OBJECT
public:
    explicit TfrmBimeFile(QWidget *parent = nullptr);
    ~TfrmBimeFile() override;

    QLineEdit *cxButtonEdit1 = nullptr; // the picked file, read only
    QToolButton *fileButton = nullptr;
    QCheckBox *cxCheckBox1 = nullptr; // allow changes
    QPushButton *btnPrint = nullptr;
    QPushButton *btnExcel = nullptr;
    QTableView *workerGrid = nullptr;
    QTableView *headerGrid = nullptr;
    QList<QLabel *> totalLabels; // the eleven labels, in the bar's order
    QListWidget *lstProblems = nullptr;
    QLabel *lblProblems = nullptr;
    // The printout the last print opened, while it is open.
    QPointer<ReportPreview> lastPreview;

    InsuranceTableModel *workerModel() const { return m_workerModel; }
    InsuranceTableModel *headerModel() const { return m_headerModel; }
    const InsuranceFileTotals &totals() const { return m_totals; }
    // The pair shown; empty paths before one is loaded.
    const InsurancePair &pair() const { return m_pair; }

    // Loads the pair of the path in the file box.
    void loadPair();
    void MessageReceiver(const QString &keyName) override;

public slots:
    void fileButtonClick();
    void allowChangesToggled(bool on);
    void printClick();
    void excelClick();

protected:
    void FormShow() override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    DbfTable m_worker;
    DbfTable m_header;
    InsurancePair m_pair;
    QString m_shownPath; // the file box's text when the pair shown was loaded
    InsuranceFileTotals m_totals;
    InsuranceTableModel *m_workerModel = nullptr;
    InsuranceTableModel *m_headerModel = nullptr;

    QHBoxLayout *buildFileRow();
    void buildGrids();
    QWidget *buildTotalsBar();
    void showProblemRecord(int row);
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);
    void closeTables();
    void openTables(bool writable);
    void showColumns();
    void showTotals();
    void showProblems();
    void recordWritten();
};
