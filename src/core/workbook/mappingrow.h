#pragma once

#include <QString>

// One row of a workshop's field mapping (dskwor).
struct MappingRow {
    QString bime_field;
    QString excel_col;
    int line_no = 0;
    bool enabled = false;
    bool dos_convert = false;
    QString descr; // the field's Persian description, for messages
};
