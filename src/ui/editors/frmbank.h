#pragma once

#include "data/bankstore.h"
#include "editors/recordeditor.h"

#include <QList>
#include <functional>

class QLabel;
class QLineEdit;

// The bank editor: the office's own codes of each bank the program supports.
// Banks come with the database; nothing here adds, deletes or renames one.
class TfrmBank : public RecordEditor {
    Q_OBJECT
public:
    explicit TfrmBank(QWidget *parent = nullptr);

    QLabel *lblNote = nullptr; // above the list
    // The codes the current bank's format needs, those still empty marked:
    // under the list, and on the detail page (which also colours their boxes).
    QLabel *lblNeeded = nullptr;
    QLabel *lblNeededDetail = nullptr;
    static QString neededText(const BankRow &row, const std::function<QString(const QString &)> &valueOf);
    QLineEdit *edtId = nullptr, *edtName = nullptr; // shown only
    QLineEdit *edtBranch = nullptr, *edtSeri = nullptr, *edtSarparasti = nullptr, *edtDaste = nullptr,
              *edtFasl = nullptr, *edtCodamal = nullptr, *edtSazeman = nullptr, *edtAccount = nullptr;

protected:
    void readRows() override;
    void loadRow(int row) override;
    bool postRow(bool inserting) override;

private:
    QList<BankRow> m_rows;
    BankRow m_loadedRow; // the bank being edited, as read when the edit began

    BankRow editedRow() const;
    QList<QLineEdit *> fieldBoxes() const;
    void showNeeded();
    void markNeededBoxes();
    bool bankBeforePost(const BankRow &row);
};
