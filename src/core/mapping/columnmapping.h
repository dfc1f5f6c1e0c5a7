#pragma once

#include "data/sitecode.h"

#include <QList>
#include <QString>
#include <optional>
#include <utility>

class TDM;

// One column of the caption row (the list excel_cols).
struct ExcelColumn {
    QString col_name; // letters, "A" .. "ZZ"
    QString descr;    // the caption cell's text, at most 60 characters
    int line_no = 0;  // 1-based position in the sheet, A = 1
    QString sample;   // the cell text of the first data row in this column
};

// One field of the workshop (the list dskwor_fields).
struct WorField {
    QString dskwor_field; // dskwor.bime_field
    QString descr;
    int line_no = 0; // 1-based position in the order the rows were read
    bool enabled = false;
    QString excel_col; // the letters stored now
};

// A column paired with a field (the list map). The two rows it was made of go
// back to their places by their line numbers.
struct MapPair {
    QString dskwor_field;
    QString descr; // the field's description, at most 60 characters
    QString col_name;
    QString excel_descr;
    int excel_line = 0;
    int dskwor_line = 0;
    QString sample;
    WorField field; // the field's row as it was
};

// Where the captions are read: the workbook, its 1-based sheet, the caption
// row and the first data row (0: no sample texts).
struct CaptionSource {
    QString path, password;
    int sheet = 0, captionRow = 0, startRow = 0;
};

// The workbook boxes of the mapping form, as typed.
struct MappingBoxes {
    QString site_code, excel_file, sheet_index, caption_no, start_no;
};

// The column mapping of one workshop while it is edited: the columns of the
// caption row, the workshop's fields and the pairs made of them. A column or a
// field stands either in its list or in a pair, never in both. Nothing reaches
// the database until save().
class ColumnMapping {
public:
    QList<ExcelColumn> excel_cols; // in line_no order
    QList<WorField> dskwor_fields; // in line_no order
    QList<MapPair> map;            // in the order the pairs were made

    // The columns of the caption row, from A up to the first empty caption
    // (at most ZZ). The reader's errors are raised (AppError).
    static QList<ExcelColumn> readCaptions(const CaptionSource &source);
    // Replaces excel_cols with the caption row; an error leaves the list as it was.
    void fill_excel_cols(const CaptionSource &source);
    // Replaces dskwor_fields with the workshop's enabled fields (only the
    // insurance ones when `insuranceOnly`); no workshop: an empty list.
    void fill_wor_fields(TDM &dm, std::optional<SiteCode> site, bool insuranceOnly);

    // Pairs every enabled field with the column its stored letters name
    // (exactly, letter case included).
    void prePair();
    // Pairs the column and the field at those positions of their lists. An
    // empty list shows its message and pairs nothing (false).
    bool add(int column, int field);
    // Moves the pair at that position back to the upper lists.
    void remove(int pair);
    void clearAll();

    // Fields and columns whose description and caption are the same text once
    // normalised (suggestionKey), where the text names one field and one
    // column only: (field name, column letters), in field order.
    QList<std::pair<QString, QString>> suggestions() const;
    // Makes the suggested pairs; returns how many.
    int suggest();
    // A text as the suggestion compares it: letter forms and digits as the
    // program keeps them, one yeh and one kaf, no spaces, joiners or marks.
    static QString suggestionKey(const QString &text);

    // Writes the pairs into the workshop's mapping rows, with the messages of
    // the form; false when refused. A database error is raised after the
    // rollback, the rows keeping their previous columns.
    bool save(TDM &dm, const QString &siteCode, bool insuranceOnly) const;

    // Pairs a field with letters typed by hand (the command line): the field
    // must be listed, the letters A to ZZ, neither used twice. Returns the
    // problems, one line each; pairs nothing when there is one.
    QStringList pairByName(const QList<std::pair<QString, QString>> &pairs);

    // The workbook settings of the form into the workshop's row: only for an
    // existing workshop and a workbook that exists; the number boxes only when
    // filled. False when nothing was written.
    static bool save_settings(TDM &dm, const MappingBoxes &boxes);

private:
    void pair(int column, int field);
};
