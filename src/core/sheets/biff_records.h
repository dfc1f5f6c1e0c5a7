#pragma once

#include <QString>
#include <cstdint>

// The BIFF8 records the .xls reader reads, and the values some of them pack.
namespace biff {

enum Record : uint16_t {
    kFormula = 0x0006,
    kEof = 0x000A,
    kDateMode = 0x0022,
    kFilePass = 0x002F,
    kContinue = 0x003C,
    kBoundSheet = 0x0085,
    kMulRk = 0x00BD,
    kRString = 0x00D6,
    kXf = 0x00E0,
    kSst = 0x00FC,
    kLabelSst = 0x00FD,
    kNumber = 0x0203,
    kLabel = 0x0204,
    kBoolErr = 0x0205,
    kString = 0x0207,
    kRk = 0x027E,
    kFormat = 0x041E,
    kBof = 0x0809,
};

// The value of an RK number: a 30-bit integer or the top of a double,
// hundredths when its lowest bit says so.
double rkValue(uint32_t rk);
// The text Excel shows for an error code of a BOOLERR or FORMULA record.
QString errorText(uint8_t code);

} // namespace biff
