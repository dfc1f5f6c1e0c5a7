#include "data/sitecode.h"

#include "data/tdm.h"

#include <algorithm>

std::optional<SiteCode> SiteCode::parse(const QString &text)
{
    bool whole = false;
    const qint64 code = latinDigits(text).trimmed().toLongLong(&whole);
    return whole ? std::optional<SiteCode>(SiteCode(code)) : std::nullopt;
}

QList<SiteCode> SiteCode::parseList(const QString &text)
{
    QList<SiteCode> codes;
    for (const QString &part : text.split(u',')) {
        const std::optional<SiteCode> code = parse(part);
        if (code && !codes.contains(*code))
            codes.append(*code);
    }
    std::sort(codes.begin(), codes.end());
    return codes;
}
