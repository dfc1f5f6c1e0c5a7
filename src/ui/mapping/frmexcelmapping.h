#pragma once

#include "mapping/columnmapping.h"
#include "taskform.h"

class MappingListModel;
class QCheckBox;
class QFormLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;
class WorkshopBox;

// TfrmExcelMapping: the column mapping form. It reads the caption row of the
// workshop's payroll sheet, lists the captions beside the workshop's fields,
// and lets the clerk pair them; "ذخيره" writes the pairs as the fields' column
// letters. The lists are the core's ColumnMapping; the form moves the boxes in
// and shows the lists.
class TfrmExcelMapping : public TaskForm {
    Q_OBJECT
public:
    explicit TfrmExcelMapping(QWidget *parent = nullptr);
    ~TfrmExcelMapping() override;

    WorkshopBox *siteBox = nullptr;     // workshop
    QLineEdit *cxButtonEdit1 = nullptr; // siteBox's code
    QCheckBox *cxCheckBox1 = nullptr;   // insurance fields only
    QWidget *Panel1 = nullptr;          // the workbook settings row
    QLineEdit *cxButtonEdit2 = nullptr; // workbook
    QToolButton *excelButton = nullptr;
    QLineEdit *cxSheet = nullptr;
    QLineEdit *cxCaptionNo = nullptr;
    QLineEdit *cxStartNo = nullptr;
    QLineEdit *edtExcelPassword = nullptr; // never stored
    QToolButton *revealButton = nullptr;
    QPushButton *cxButton6 = nullptr; // confirm
    QTableView *gridExcel = nullptr;  // excel_cols, upper right
    QTableView *gridFields = nullptr; // dskwor_fields, upper left
    QTableView *gridMap = nullptr;    // map, below
    QPushButton *cxButton2 = nullptr; // add
    QPushButton *cxButton3 = nullptr; // clear all
    QPushButton *cxButton4 = nullptr; // remove
    QPushButton *btnSuggest = nullptr;
    QPushButton *cxButton5 = nullptr; // save
    QPushButton *cxButton1 = nullptr; // close
    QPushButton *helpButton = nullptr;

    ColumnMapping &mapping() { return m_mapping; }

    // What the lists were last filled from: the workbook, sheet and caption row
    // loaded from the workshop's row (0: none).
    QString excel_file;
    int sheet_index = 0;
    int caption_col = 0;

public slots:
    void cxButtonEdit2PropertiesButtonClick();
    void Panel1Enter();
    void cxButton6Click();
    void cxButton2Click();
    void cxButton4Click();
    void cxButton3Click();
    void suggestClick();
    void cxButton5Click();
    void cxButton1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    ColumnMapping m_mapping;
    MappingListModel *m_columnsModel = nullptr;
    MappingListModel *m_fieldsModel = nullptr;
    MappingListModel *m_mapModel = nullptr;
    bool m_shown = false;
    bool m_checking = false;
    QMetaObject::Connection m_focusWatch;

    QFormLayout *buildSiteRows();
    void buildSettingsPanel();
    QHBoxLayout *buildLists();
    QHBoxLayout *buildPairButtons();
    QHBoxLayout *buildButtons();
    void connectHandlers();
    void FormShow();
    void load_settings();
    QStringList missingSettings(QWidget **first) const;
    void focusChanged(QWidget *old, QWidget *now);
    QTableView *makeGrid(MappingListModel *model, const QString &name);
    // Shows the lists again with the given current rows (clamped; -1 keeps the current one).
    void refresh(int column = -1, int field = -1, int pair = -1);
    static int currentRow(const QTableView *grid);
    static void showError(const QString &message);
};
