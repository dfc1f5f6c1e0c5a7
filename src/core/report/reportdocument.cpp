#include "report/reportdocument.h"

#include "data/messages.h"

using namespace Qt::Literals::StringLiterals;

QString ReportOverflow::message() const
{
    const QString what = shortened ? u"کوتاه شده با … چاپ شد"_s : u"بيرون از کادر خود چاپ شد"_s;
    return u"گزارش "_s + quotedValue(templateName) + u" ، صفحه "_s + QString::number(page) + u" ، باند "_s +
           quotedValue(band) + u" ، قلم "_s + quotedValue(item) + u" : مقدار "_s + quotedValue(value, 80) +
           u" در کادر خود جا نشد و "_s + what;
}
