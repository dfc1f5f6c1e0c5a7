/*
 * Keeps the program's settings in the table parameter, guided by a fixed list of names, captions,
 * kinds and defaults. User edits go through set or setAll, which normalise the value before
 * storing it, while keep stores the program's own values unchecked. Writers first make sure that
 * the row exists, and readers fall back on the default when it does not. The last two functions
 * use the same path to remember the workshops the forms open with.
 */
#include "data/programsettings.h"

#include "base/apperror.h"
#include "data/messages.h"
#include "data/sitestore.h"
#include "data/tdm.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

// The DER head of an Ed25519 public key (SubjectPublicKeyInfo) before its 32 bytes.
const QByteArray ed25519Prefix = QByteArray::fromHex("302a300506032b6570032100");

// Always returns false, so that a check can store its message and fail in one statement. A null
// `problem` means that the caller wants no message.
bool refuse(QString *problem, const QString &text)
{
    if (problem)
        *problem = text;
    return false;
}

bool normaliseUrl(QString &value, QString *problem)
{
    if (value.isEmpty())
        return true; // no server: the update asks nobody
    if (!value.contains(u"://"_s))
        value = u"https://"_s + value;
    const QUrl url(value, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || value.contains(u' '))
        return refuse(problem, u"نشاني سايت بروز رساني معتبر نيست : "_s + quotedValue(value));
    if (url.scheme().compare(u"https"_s, Qt::CaseInsensitive) != 0)
        return refuse(problem, u"نشاني سايت بروز رساني بايد با https:// شروع شود : "_s + quotedValue(value));
    return true;
}

// The key's bytes: 64 hexadecimal digits, or base64 (PEM armour and blanks dropped).
QByteArray keyBytes(const QString &text)
{
    static const QRegularExpression hex(u"^[0-9A-Fa-f]{64}$"_s);
    static const QRegularExpression armour(u"-----[A-Z ]+-----"_s);
    static const QRegularExpression blanks(u"\\s+"_s);
    // Hex must be tried first: 64 hex digits are also valid base64 and would decode to 48 bytes.
    if (hex.match(text).hasMatch())
        return QByteArray::fromHex(text.toLatin1());
    QString body = text;
    body.remove(armour).remove(blanks);
    // Strict decoding turns a stray character into an empty result, which the length check in
    // normaliseKey then refuses.
    const auto decoded = QByteArray::fromBase64Encoding(body.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? *decoded : QByteArray();
}

bool normaliseKey(QString &value, QString *problem)
{
    if (value.isEmpty())
        return true; // the release key built into the program
    QByteArray bytes = keyBytes(value);
    // A bare 32-byte key gets the 12-byte head, 44 bytes in all. Hex, bare base64 and PEM input of
    // one key therefore end as the same stored text.
    if (bytes.size() == 32)
        bytes = ed25519Prefix + bytes;
    if (bytes.size() != 44 || !bytes.startsWith(ed25519Prefix))
        return refuse(problem, u"کليد عمومي بروز رساني بايد 32 بايت به صورت hex (64 رقم) يا base64 باشد"_s);
    value = QString::fromLatin1(bytes.toBase64());
    return true;
}

// Case does not matter, so "Yes" is stored as "1". An empty value is refused.
bool normaliseFlag(QString &value, QString *problem)
{
    const QString v = value.toLower();
    if (v == u"1"_s || v == u"yes"_s || v == u"true"_s || v == u"بلی"_s)
        value = u"1"_s;
    else if (v == u"0"_s || v == u"no"_s || v == u"false"_s || v == u"خير"_s)
        value = u"0"_s;
    else
        return refuse(problem, u"مقدار بايد 1 (بلی) يا 0 (خير) باشد : "_s + quotedValue(value));
    return true;
}

// Empty parts are dropped, and an empty list is accepted. One unknown code refuses the whole list,
// and `value` is replaced only after all codes have passed.
bool normaliseSites(TDM &dm, QString &value, QString *problem)
{
    QStringList codes;
    for (const QString &part : value.split(u',', Qt::SkipEmptyParts)) {
        const std::optional<SiteCode> code = SiteCode::parse(part);
        if (!SiteStore(dm).find(code))
            return refuse(problem, u"کد کارگاه وجود ندارد ، از ليست انتخاب کنيد : "_s +
                                       quotedValue(latinDigits(part).trimmed()));
        codes << code->toString();
    }
    value = codes.join(u',');
    return true;
}

// var_value is NOT NULL: an empty setting is stored as an empty text, never as null.
QString notNull(const QString &value)
{
    return value.isNull() ? u""_s : value;
}

bool rowExists(TDM &dm, const QString &name)
{
    QSqlQuery &q = dm.common1();
    TDM::run(q, u"select count(*) from parameter where var_name = :name"_s, {{u"name"_s, name}});
    const bool found = q.next() && q.value(0).toInt() > 0;
    // Frees the shared query, which addMissing uses again for its insert.
    q.finish();
    return found;
}

} // namespace

namespace ProgramSettings {

const QList<ProgramSetting> &all()
{
    using K = ProgramSetting::Kind;
    // The fields are name, caption, kind, whether the user may edit it, and default. The list is
    // static, so the pointers that find returns stay valid.
    static const QList<ProgramSetting> settings = {
        {u"update_url"_s, u"نشاني سايت بروز رساني اينترنتي"_s, K::Text, true, {}},
        {u"update_public_key"_s, u"کليد عمومي امضاي بروز رساني (خالي: کليد نرم افزار)"_s, K::Text, true, {}},
        {u"show_tip"_s, u"نمايش راهنمايي روز در شروع"_s, K::Flag, true, u"1"_s},
        {u"last_site"_s, u"کارگاهي که فرم ها با آن باز مي شوند"_s, K::Text, true, {}},
        {u"run_num"_s, u"تعداد دفعات اجراي نرم افزار"_s, K::Counter, false, u"0"_s},
        {u"update_applied_version"_s, u"بالاترين نسخه بروز رساني که تاکنون نصب شده است"_s, K::Counter, false, {}},
        {u"preview_place"_s, u"جا و اندازه پنجره پيش نمايش گزارش"_s, K::Place, false, {}},
        {u"designer_place"_s, u"جا و اندازه پنجره طراحي گزارش"_s, K::Place, false, {}},
    };
    return settings;
}

const ProgramSetting *find(const QString &name)
{
    for (const ProgramSetting &s : all()) {
        if (s.name == name)
            return &s;
    }
    return nullptr;
}

QString value(TDM &dm, const QString &name)
{
    const ProgramSetting *s = find(name);
    // The default stands in for a missing row only; a row that holds an empty text is not replaced
    // by it. An unlisted name goes straight to the table.
    if (s && !rowExists(dm, name))
        return s->defaultValue;
    return dm.get_parameter_value(name);
}

// A missing show_tip row counts as on through its default "1". Texts such as "yes" count as off
// here, which is why normaliseFlag stores "1" or "0".
bool flag(TDM &dm, const QString &name)
{
    return value(dm, name).trimmed() == u"1"_s;
}

// Works on `value` in place and trims it before the checks, so callers pass a copy if they need
// the original.
bool normalise(TDM &dm, const QString &name, QString &value, QString *problem)
{
    const ProgramSetting *s = find(name);
    if (!s)
        return refuse(problem, u"تنظيمي با اين نام وجود ندارد : "_s + quotedValue(name));
    if (!s->editable)
        return refuse(problem, s->caption + u" را نرم افزار خودش نگه مي دارد و تغيير داده نمي شود"_s);
    value = value.trimmed();
    // Three text settings have rules of their own and are picked by name; the rest are judged by
    // kind.
    if (name == u"update_url"_s)
        return normaliseUrl(value, problem);
    if (name == u"update_public_key"_s)
        return normaliseKey(value, problem);
    if (name == u"last_site"_s)
        return normaliseSites(dm, value, problem);
    if (s->kind == ProgramSetting::Kind::Flag)
        return normaliseFlag(value, problem);
    // The editable settings listed now are all handled above; one added as plain text would be
    // accepted here merely trimmed.
    return true;
}

void set(TDM &dm, const QString &name, const QString &value)
{
    // normalise edits this copy, so what is stored is the tidied form and not the caller's text.
    QString stored = value;
    QString problem;
    if (!normalise(dm, name, stored, &problem))
        throw AppError(problem + u" ("_s + ltrIsolate(name) + u')');
    // addMissing creates the rows of every listed setting that lacks one, not just this one.
    if (!rowExists(dm, name))
        addMissing(dm);
    dm.set_parameter_value(name, notNull(stored));
}

// set throws out of the transaction body at the first refused value, so the pairs after it are not
// tried.
void setAll(TDM &dm, const QList<std::pair<QString, QString>> &values)
{
    dm.inTransaction([&] {
        for (const auto &[name, value] : values)
            set(dm, name, value);
    });
}

// The way to store run_num and the other settings that set refuses as not editable. No check is
// made, so the caller vouches for the value.
void keep(TDM &dm, const QString &name, const QString &value)
{
    if (!rowExists(dm, name))
        addMissing(dm);
    dm.set_parameter_value(name, notNull(value));
}

// Rows already there keep their values, so calling it again is harmless and returns an empty list.
QStringList addMissing(TDM &dm)
{
    QStringList added;
    for (const ProgramSetting &s : all()) {
        if (rowExists(dm, s.name))
            continue;
        // Some defaults are null strings, which coalesce turns into empty text for the NOT NULL
        // column.
        TDM::run(dm.common1(),
                 u"insert into parameter (var_name, var_value, descr) values (:name, coalesce(:value, ''), :descr)"_s,
                 {{u"name"_s, s.name}, {u"value"_s, s.defaultValue}, {u"descr"_s, s.caption}});
        added << s.name;
    }
    return added;
}

} // namespace ProgramSettings

QString last_used_sites(TDM &dm)
{
    QString codes = ProgramSettings::value(dm, u"last_site"_s);
    QString problem;
    // normalise also checks that the workshops still exist; one missing code empties the whole
    // result.
    if (codes.trimmed().isEmpty() || !ProgramSettings::normalise(dm, u"last_site"_s, codes, &problem))
        return {}; // a workshop deleted since: the forms open empty
    return codes;
}

void remember_used_sites(TDM &dm, const QString &codes)
{
    QString value = latinDigits(codes);
    // Nothing is reported for an empty or unknown code: the previous choice simply stays.
    if (value.trimmed().isEmpty() || !ProgramSettings::normalise(dm, u"last_site"_s, value, nullptr))
        return;
    try {
        // Both sides are in normalised form, so reopening the same workshops causes no write.
        if (value != ProgramSettings::value(dm, u"last_site"_s))
            ProgramSettings::set(dm, u"last_site"_s, value);
    } catch (const AppError &) {
        // Remembering is a convenience: a database that refuses it changes nothing the clerk did.
    }
}
