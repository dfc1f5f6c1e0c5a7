#pragma once

#include "sheets/sheetwriter.h"

#include <QList>
#include <memory>

class QTemporaryDir;
struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// The .xlsx writer over libxlsxwriter in its constant-memory mode: each row
// goes to a temporary file as soon as the next one starts. The package is made
// in a temporary folder and copied to the path saved to, encrypted when the
// workbook has an open password.
class XlsxSheetWriter : public SheetWriter {
public:
    XlsxSheetWriter();
    ~XlsxSheetWriter() override;

protected:
    int doAddFormat(const CellFormat &format) override;
    void doText(int row, int column, const QString &text, int format) override;
    void doNumber(int row, int column, double value, int format) override;
    void doSave(const QString &path) override;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_packagePath, m_tmpDir;
    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    QList<lxw_format *> m_formats{nullptr};

    lxw_worksheet *sheet();
    void check(int error, int row, int column) const;
};
