#include "insurance/insurancechecks.h"

#include "data/messages.h"
#include "data/tdm.h"

#include "persian/dostextcheck.h"
#include "workbook/dskdate.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

bool isNumeric(char type)
{
    return type == 'N' || type == 'F';
}

bool digitsOnly(const QString &s)
{
    return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

QString value_problem(const QString &upper, const DbfTable::Field &def, const QString &value)
{
    // A text must be one the pair's code pages can hold; a number that holds
    // anything odd is refused as no number below.
    if (const QString problem = isNumeric(def.type) ? control_character_problem(value) : dos_text_problem(value);
        !problem.isEmpty())
        return problem;
    const bool spouse = upper == u"DSW_SPOUSE"_s;
    if (!isNumeric(def.type) && !spouse)
        return {};
    const QString t = value.trimmed();
    if (!isNumeric(def.type)) {
        // The template keeps the marriage allowance as text, but the header totals it.
        return !t.isEmpty() && !TDM::number_validate(t) ? u"عدد نيست"_s : QString();
    }
    if (t.startsWith(u'-') && t.size() > 1)
        return u"منفي است"_s;
    if (upper == u"DSW_DD"_s && TDM::number_validate(t)) {
        if (has_fraction(t))
            return u"روز کارکرد اعشاري است"_s;
        if (t.toDouble() > 31)
            return u"بيش از 31 روز است"_s;
    }
    return {};
}

QString field_error_reason(const DbfTable::Field &def, const QString &value)
{
    const QString t = value.trimmed();
    const bool number = TDM::number_validate(t.startsWith(u'-') ? t.mid(1) : t);
    if (isNumeric(def.type) && !number)
        return u"عدد نيست"_s;
    return u"براي فيلد با طول "_s + QString::number(def.width) + u" بلند است"_s;
}

bool has_fraction(const QString &value)
{
    const qsizetype point = value.indexOf(u'.');
    if (point < 0)
        return false;
    const QString fraction = value.mid(point + 1).trimmed();
    return std::any_of(fraction.cbegin(), fraction.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; });
}

bool national_code_ok(const QString &code)
{
    if (code.size() != 10 || !digitsOnly(code) || code.count(code.at(0)) == 10)
        return false;
    int sum = 0;
    for (int i = 0; i < 9; ++i)
        sum += code.at(i).digitValue() * (10 - i);
    const int rest = sum % 11;
    const int check = code.at(9).digitValue();
    return rest < 2 ? check == rest : check == 11 - rest;
}

QString value_warning(const QString &upper, const QString &value)
{
    if (upper == u"PER_NATCOD"_s && !value.isEmpty() && !national_code_ok(value))
        return u"کد ملي معتبر نيست (رقم کنترل)"_s;
    if (upper == u"DSW_ID1"_s && (value.size() < 8 || value.size() > 10 || !digitsOnly(value)))
        return u"شماره بيمه 8 تا 10 رقم نيست"_s;
    if (upper == u"DSW_SEX"_s && value != u"مرد"_s && value != u"زن"_s)
        return u"جنسيت «مرد» يا «زن» نيست"_s;
    return {};
}

bool date_not_given(const QString &upper, const QString &text)
{
    // Other programs write 0 for an issue or start date nobody knows.
    const QStringView t = QStringView(text).trimmed();
    return t.isEmpty() || (t == u"0" && (upper == u"DSW_IDATE"_s || upper == u"DSW_SDATE"_s));
}

bool wage_matches(double days, double daily, double monthly)
{
    // The daily wage is the monthly one divided and rounded to whole rials, so
    // days times it may miss the month by up to a rial a day.
    const double difference = std::fabs(days * daily - monthly);
    return difference <= 1 || difference < days || difference <= std::fabs(monthly) * 0.001;
}

const std::array<QString, RecordValues::Count> &RecordValues::names()
{
    static const std::array<QString, Count> names{
        u"PER_NATCOD"_s, u"DSW_ID1"_s,   u"DSW_SEX"_s,  u"DSW_DD"_s,  u"DSW_IDATE"_s, u"DSW_BDATE"_s,
        u"DSW_SDATE"_s,  u"DSW_EDATE"_s, u"DSW_ROOZ"_s, u"DSW_MAH"_s, u"DSW_MAZ"_s,   u"DSW_MASH"_s,
    };
    return names;
}

QList<RecordWarning> employee_record_warnings(const RecordValues &values, int currentJalaliYear)
{
    using F = RecordValues::Field;
    QList<RecordWarning> out;
    auto warn = [&out](F field, const QString &text, const QString &reason, const QString &detail = {}) {
        out.append({RecordValues::names()[field], text, reason, detail, field});
    };
    for (const F field : {F::NatCode, F::Id1, F::Sex}) {
        if (const std::optional<QString> &v = values.text[field]) {
            if (const QString reason = value_warning(RecordValues::names()[field], *v); !reason.isEmpty())
                warn(field, *v, reason);
        }
    }
    const std::optional<QString> &days = values.text[F::Days];
    if (days && !days->isEmpty()) {
        bool ok = values.number[F::Days].has_value();
        const double d = ok ? *values.number[F::Days] : days->toDouble(&ok);
        if (!ok || d < 0 || d > 31 || has_fraction(*days))
            warn(F::Days, *days, u"روز کارکرد بين 0 تا 31 نيست"_s);
    }
    for (const F field : {F::IDate, F::BDate, F::SDate, F::EDate}) {
        const std::optional<QString> &v = values.text[field];
        const QString &name = RecordValues::names()[field];
        if (v && !date_not_given(name, *v) && !valid_dsk_date(stored_dsk_date(*v, currentJalaliYear)))
            warn(field, *v, u"تاريخ معتبر نيست"_s);
    }
    // The amounts: blank reads 0, text that is no number leaves the sum unchecked.
    auto number = [&values](F field) -> std::optional<double> {
        if (values.number[field])
            return values.number[field];
        const std::optional<QString> &v = values.text[field];
        if (!v)
            return std::nullopt;
        if (v->isEmpty())
            return 0.0;
        bool ok = false;
        const double d = v->toDouble(&ok);
        return ok ? std::optional<double>(d) : std::nullopt;
    };
    const std::optional<double> dd = number(F::Days), rooz = number(F::Daily), mah = number(F::Monthly);
    if (dd && rooz && mah && !wage_matches(*dd, *rooz, *mah))
        warn(F::Monthly, QString::number(*mah, 'f', 0), u"با روزهاي کارکرد ضربدر دستمزد روزانه برابر نيست"_s,
             u"("_s + QString::number(*dd * *rooz, 'f', 0) + u')');
    const std::optional<double> maz = number(F::Benefits), mash = number(F::Insurable);
    if (mah && maz && mash && std::fabs(*mah + *maz - *mash) > 1)
        warn(F::Insurable, QString::number(*mash, 'f', 0), u"با دستمزد ماه به اضافه مزاياي مشمول برابر نيست"_s,
             u"("_s + QString::number(*mah + *maz, 'f', 0) + u')');
    return out;
}

void set_text_trimming_blanks(DbfTable &table, int field, const QString &value)
{
    try {
        table.setField(field, value);
    } catch (const DbfFieldError &e) {
        if (value.trimmed().size() == value.size() || value.trimmed().size() > e.width())
            throw;
        table.setField(field, value.trimmed());
    }
}

QString insurance_problems_message(const InsuranceNotes &problems)
{
    return u"فايل هاي بيمه تهيه نشد ، اين مقادير فايل اکسل قابل ثبت نيست ، رديف ها را در فايل اکسل چک کنيد :"_s +
           u"\r\n"_s + problems.lines().join(u"\r\n"_s);
}
