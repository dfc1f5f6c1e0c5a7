#include "clireport.h"

#include "command.h"
#include "report/report.h"

using namespace Qt::Literals::StringLiterals;

void warnOverflows(const Report &report)
{
    for (const ReportOverflow &o : report.overflows())
        printErr(u"هشدار : "_s + o.message());
}
