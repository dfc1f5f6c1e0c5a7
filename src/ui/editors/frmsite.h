#pragma once

#include "data/sitestore.h"
#include "editors/recordeditor.h"

#include <QList>

class QLabel;
class QLineEdit;

// The workshop editor: the rows of site. A new workshop is numbered after the
// highest number and gets a copy of workshop 1's field mapping, in the same
// transaction as its row.
class TfrmSite : public RecordEditor {
    Q_OBJECT
public:
    explicit TfrmSite(QWidget *parent = nullptr);

    QLineEdit *edtCode = nullptr; // shown only: the number is given on saving
    QLineEdit *edtBimeNo = nullptr;
    QLineEdit *edtName = nullptr;
    QLineEdit *edtFarm = nullptr;
    QLineEdit *edtAddr = nullptr;
    QLineEdit *edtShobe = nullptr;
    QLineEdit *edtShobeName = nullptr;
    // Beside the boxes that feed the insurance header: when the text will not fit.
    QLabel *hintBimeNo = nullptr, *hintName = nullptr, *hintFarm = nullptr, *hintAddr = nullptr;

    // The hint for a text of a header field that holds `width` characters;
    // empty when it fits.
    static QString fitHint(const QString &text, int width, bool digits);

protected:
    void readRows() override;
    void loadRow(int row) override;
    bool postRow(bool inserting) override;
    void deleteRow(int row) override;

private:
    QList<SiteRow> m_rows;
    SiteRow m_loadedRow; // the row being edited, as read when the edit began

    QLabel *hintFor(QLineEdit *box, int width, bool digits);
    SiteRow editedRow(bool inserting) const;
    QLineEdit *boxOf(const QString &column) const;
    // The checks of the boxes before a save; the failing box gets the focus.
    bool siteBeforePost(SiteRow &row);
};
