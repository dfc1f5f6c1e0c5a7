#include "report/persianwords.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {

// Below one thousand.
QString wordsOfHundreds(int n)
{
    static const QStringList ones{u""_s,       u"يک"_s,     u"دو"_s,     u"سه"_s,   u"چهار"_s,  u"پنج"_s,    u"شش"_s,
                                  u"هفت"_s,    u"هشت"_s,    u"نه"_s,     u"ده"_s,   u"يازده"_s, u"دوازده"_s, u"سيزده"_s,
                                  u"چهارده"_s, u"پانزده"_s, u"شانزده"_s, u"هفده"_s, u"هجده"_s,  u"نوزده"_s};
    static const QStringList tens{u""_s,      u""_s,    u"بيست"_s,  u"سي"_s,    u"چهل"_s,
                                  u"پنجاه"_s, u"شصت"_s, u"هفتاد"_s, u"هشتاد"_s, u"نود"_s};
    static const QStringList hundreds{u""_s,      u"يکصد"_s, u"دويست"_s, u"سيصد"_s,  u"چهارصد"_s,
                                      u"پانصد"_s, u"ششصد"_s, u"هفتصد"_s, u"هشتصد"_s, u"نهصد"_s};
    QStringList parts;
    if (n >= 100)
        parts << hundreds.at(n / 100);
    const int rest = n % 100;
    if (rest >= 20) {
        parts << tens.at(rest / 10);
        if (rest % 10)
            parts << ones.at(rest % 10);
    } else if (rest > 0) {
        parts << ones.at(rest);
    }
    return parts.join(u" و "_s);
}

QString wordsOf(quint64 magnitude)
{
    static const QStringList scales{u""_s,        u"هزار"_s,       u"ميليون"_s,    u"ميليارد"_s,
                                    u"تريليون"_s, u"کوادريليون"_s, u"کوينتيليون"_s};
    QStringList groups;
    quint64 n = magnitude;
    for (int scale = 0; n > 0; ++scale, n /= 1000) {
        const int group = int(n % 1000);
        if (group == 0)
            continue;
        QString words = wordsOfHundreds(group);
        if (scale > 0)
            words += u' ' + scales.at(scale);
        groups.prepend(words);
    }
    return groups.join(u" و "_s);
}

} // namespace

QString persianWords(qint64 number)
{
    if (number == 0)
        return u"صفر"_s;
    // The magnitude as unsigned, so that the smallest number does not overflow.
    const quint64 magnitude = number < 0 ? quint64(-(number + 1)) + 1 : quint64(number);
    return (number < 0 ? u"منفي "_s : QString()) + wordsOf(magnitude);
}
