/*
 * Gives the display names of bank types and bank fields, and the fields a type's format needs.
 * Only the type titles are kept here; captions come from BankStore and needs from the format
 * itself, so a new format works without an entry here but shows its raw type.
 */
#include "bank/banktypenames.h"

#include "bank/bankformat.h"
#include "data/bankstore.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

QString bank_type_title(const QString &bankType)
{
    static const QHash<QString, QString> titles = {
        {u"saderat"_s, u"بانک صادرات"_s},
        {u"melli"_s, u"بانک ملي (ديسکت)"_s},
        {u"siba"_s, u"بانک ملي (سيبا)"_s},
        {u"refah"_s, u"بانک رفاه"_s},
        {u"refah_kart"_s, u"بانک رفاه (کارت)"_s},
        {u"sepah"_s, u"بانک سپه"_s},
        {u"mellat"_s, u"بانک ملت"_s},
        {u"mellat_gorohi"_s, u"بانک ملت (واريز گروهي)"_s},
        {u"mellat_bon"_s, u"بانک ملت (بن کارگري)"_s},
        {u"ATM_mellat"_s, u"بانک ملت (خودپرداز)"_s},
        {u"tejarat"_s, u"بانک تجارت"_s},
        {u"eghtesade_novin"_s, u"بانک اقتصاد نوين"_s},
        {u"mehr"_s, u"بانک مهر ايران"_s},
    };
    // Keys match by exact case: "ATM_mellat" has a title, "atm_mellat" would come back unchanged.
    return titles.value(bankType, bankType);
}

QString bank_field_title(const QString &field)
{
    return BankStore::codeCaption(field);
}

QStringList bank_type_needs(const QString &bankType)
{
    const BankFormat *format = bankFormat(bankType);
    return format ? format->bankFields() : QStringList();
}
