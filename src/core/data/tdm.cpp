/*
 * Holds the program's SQLite connection and the text helpers used around it. A module made by
 * createDataModule is what DM() returns until it is destroyed. connectDatabase opens the
 * connection and creates the two shared queries, and every statement here goes through run, which
 * turns engine errors into DbError. The parameter methods share the first query and
 * get_field_value uses the second, so each call replaces whatever result its query held before.
 */
#include "data/tdm.h"

#include "base/apperror.h"
#include "data/messages.h"
#include "persian/behroof.h"
#include "persian/txtfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlRecord>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {
// Not an owner: createDataModule sets it and the destructor clears it.
TDM *g_instance = nullptr;
// Qt keeps connections in a registry by name, so a fresh number per module keeps two modules from
// sharing one connection.
int g_connectionCounter = 0;

bool isIdentifier(const QString &name)
{
    static const QRegularExpression re(u"^[A-Za-z_][A-Za-z0-9_]*$"_s);
    return re.match(name).hasMatch();
}

// The table must exist and each column must be one of its columns: the names
// come from the program's own code, but they are spliced into the statement, so
// nothing else may ever pass.
void checkSchemaNames(const QSqlDatabase &db, const QString &table, const QStringList &columns)
{
    if (!isIdentifier(table))
        throw AppError(u"نام جدول معتبر نیست: "_s + quotedValue(table));
    QSqlQuery q(db);
    TDM::run(q, u"SELECT name FROM pragma_table_info(:t)"_s, {{u"t"_s, table}});
    QStringList known;
    while (q.next())
        known << q.value(0).toString().toLower();
    if (known.isEmpty())
        throw AppError(u"جدول وجود ندارد: "_s + ltrIsolate(table));
    for (const QString &c : columns) {
        // SQLite ignores case in column names, so both sides are compared in lower case.
        if (!isIdentifier(c) || !known.contains(c.toLower()))
            throw AppError(u"فیلد در جدول وجود ندارد: "_s + ltrIsolate(table + u"."_s + c));
    }
}
} // namespace

TDM::TDM()
    : m_connectionName(u"UniConnection1_%1"_s.arg(++g_connectionCounter)),
      m_behroof(std::make_unique<TBehroof>()), m_txtFile(std::make_unique<TTxtFile>())
{
    // English is the active layout once the data module exists.
    lang1.setFarsiLang(false);
    TxtFile1().CharSet = TMyCharSet::Ansi;
    // The executable's folder is known only once the application object exists; without one,
    // setProgramFolder must be called before paths are built.
    if (QCoreApplication::instance())
        setProgramFolder(QCoreApplication::applicationDirPath());
}

TDM::~TDM()
{
    disconnectDatabase();
    if (g_instance == this)
        g_instance = nullptr;
}

void TDM::setProgramFolder(const QString &folder)
{
    QString f = QDir::fromNativeSeparators(QDir(folder).absolutePath());
    // programPath simply joins the two strings, so the folder must end in a slash: "/opt/app/" and
    // "temp" give "/opt/app/temp".
    if (!f.endsWith(u'/'))
        f += u'/';
    m_programFolder = f;
}

QString TDM::programPath(const QString &relative) const
{
    return m_programFolder + QDir::fromNativeSeparators(relative);
}

void TDM::connectDatabase(const QString &databasePath)
{
    // A second call replaces the connection: the old one and its queries are released before the
    // same name is registered again.
    disconnectDatabase();
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_connectionName);
    db.setDatabaseName(databasePath);
    if (!db.open())
        throw DbError(db.lastError().text());
    m_common1 = std::make_unique<QSqlQuery>(db);
    m_common2 = std::make_unique<QSqlQuery>(db);
    QSqlQuery q(db);
    // SQLite keeps this setting per connection, not in the file, so it is repeated after every
    // open.
    run(q, u"pragma foreign_keys=on;"_s);
    run(q, u"pragma cache_size=5000;"_s);
}

void TDM::disconnectDatabase()
{
    // Queries hold on to the connection, so they go before it is removed.
    m_common1.reset();
    m_common2.reset();
    // The inner block ends the local handle's life before removeDatabase, which warns and breaks
    // queries if a handle is still in use.
    if (QSqlDatabase::contains(m_connectionName)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

// The false argument keeps Qt from opening a closed connection as a side effect of asking for it.
QSqlDatabase TDM::UniConnection1() const { return QSqlDatabase::database(m_connectionName, false); }

bool TDM::isConnected() const { return QSqlDatabase::contains(m_connectionName) && UniConnection1().isOpen(); }

QSqlQuery &TDM::common1()
{
    if (!m_common1)
        throw DbError(u"database is not connected"_s);
    return *m_common1;
}

QSqlQuery &TDM::common2()
{
    if (!m_common2)
        throw DbError(u"database is not connected"_s);
    return *m_common2;
}

// Keys in params carry no colon; it is added when binding. The query is finished first, so a
// shared query still holding an earlier result can be prepared again.
void TDM::run(QSqlQuery &query, const QString &sql, const QVariantMap &params)
{
    query.finish();
    if (!query.prepare(sql))
        throw DbError(query.lastError().text());
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        query.bindValue(u':' + it.key(), it.value());
    if (!query.exec())
        throw DbError(query.lastError().text());
}

void TDM::inTransaction(const std::function<void()> &work)
{
    QSqlDatabase db = UniConnection1();
    if (!db.transaction())
        throw DbError(db.lastError().text());
    // Rolls back when work throws or the commit fails; only a successful commit dismisses it.
    // Calls must not be nested, as SQLite refuses a transaction inside another.
    auto rollback = qScopeGuard([&db] { db.rollback(); });
    work();
    if (!db.commit())
        throw DbError(db.lastError().text());
    rollback.dismiss();
}

// Returns an empty string both for an unknown name and for a stored null.
QString TDM::get_parameter_value(const QString &var_name)
{
    QSqlQuery &q = common1();
    run(q, u"select var_value from parameter where var_name = :var_name"_s, {{u"var_name"_s, var_name}});
    QString value;
    if (q.next())
        value = q.value(0).toString();
    q.finish();
    return value;
}

void TDM::set_parameter_value(const QString &var_name, const QString &var_value)
{
    // An update only: a name without a row in parameter stays absent, and no error is raised.
    run(common1(), u"update parameter set var_value = :var_value where var_name = :var_name"_s,
        {{u"var_value"_s, var_value}, {u"var_name"_s, var_name}});
}

// Each item of key_fields is a column with its operator, and key_value supplies the operands in
// the same order. For example "site_code=;ym>=" with two values becomes "where site_code = :k0 and
// ym >= :k1". Names and operators are spliced into the statement, so they are checked first; the
// values are bound.
std::optional<QVariant> TDM::get_field_value(const QString &table_name, const QString &key_fields,
                                             const QVariantList &key_value, const QString &lookup_field,
                                             const QString &op)
{
    static const QRegularExpression itemRe(u"^\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*(=|<>|!=|<=|>=|<|>|\\s+like)\\s*$"_s,
                                           QRegularExpression::CaseInsensitiveOption);
    static const QStringList allowedOps = {u"count"_s, u"sum"_s, u"max"_s, u"min"_s, u"avg"_s, u"total"_s};

    QStringList columns{lookup_field};
    QStringList conditions;
    QVariantMap params;
    const QStringList items = key_fields.split(u';', Qt::SkipEmptyParts);
    if (items.size() != key_value.size())
        throw AppError(u"تعداد مقادير کليد با تعداد فيلدهاي کليد برابر نيست"_s);
    for (int i = 0; i < items.size(); ++i) {
        const auto m = itemRe.match(items[i]);
        if (!m.hasMatch())
            throw AppError(u"شرط نامعتبر: "_s + quotedValue(items[i]));
        columns << m.captured(1);
        const QString name = u"k%1"_s.arg(i);
        conditions << m.captured(1) + u' ' + m.captured(2).trimmed() + u" :"_s + name;
        params.insert(name, key_value[i]);
    }
    if (!op.isEmpty() && !allowedOps.contains(op.toLower()))
        throw AppError(u"عملگر نامعتبر: "_s + quotedValue(op));
    checkSchemaNames(UniConnection1(), table_name, columns);

    const QString selected = op.isEmpty() ? lookup_field : op + u'(' + lookup_field + u')';
    QString sql = u"select "_s + selected + u" as the_value from `"_s + table_name + u'`';
    if (!conditions.isEmpty())
        sql += u" where "_s + conditions.join(u" and "_s);

    QSqlQuery &q = common2();
    run(q, sql, params);
    QVariant first;
    int rows = 0;
    while (q.next()) {
        if (rows == 0)
            first = q.value(0);
        // A second row is enough to know the answer is ambiguous, so reading stops there.
        if (++rows >= 2)
            break;
    }
    q.finish();
    // nullopt means more than one row matched, which differs from the null QVariant returned for
    // no value.
    if (rows >= 2) {
        ShowPlainMessage(u"تابع مقداري بيش از يك ركورد را بر مي گرداند"_s);
        return std::nullopt;
    }
    if (rows == 0 || first.isNull()) {
        // An aggregate such as sum over no rows yields null in SQL; callers get 0 instead.
        if (!op.isEmpty())
            return QVariant(0);
        return QVariant();
    }
    return first;
}

// Pads to len characters and never shortens: "7" with len 3, ch '0' and 'b' gives "007". Any
// end_or_begin other than 'b' pads at the end.
QString TDM::add_zero(const QString &in_str, int len, QChar ch, QChar end_or_begin)
{
    QString result = in_str;
    const int missing = len - int(in_str.size());
    if (missing <= 0)
        return result;
    const QString fill(missing, ch);
    return end_or_begin == u'b' ? fill + result : result + fill;
}

// Builds a list of SQL text literals, doubling inner quotes: "a,b'c" split at the comma gives
// 'a','b''c'. With an empty delim the whole text becomes one literal.
QString TDM::quoted_comma(const QString &s, const QString &delim)
{
    const QStringList pieces = delim.isEmpty() ? QStringList{s} : s.split(delim);
    QStringList quoted;
    quoted.reserve(pieces.size());
    for (QString piece : pieces)
        quoted << u'\'' + piece.replace(u'\'', u"''"_s) + u'\'';
    return quoted.join(u',');
}

// Accepts ASCII digits with at most one point, wherever it stands. Signs, blanks and Persian
// digits are refused, as is empty text.
bool TDM::number_validate(const QString &num)
{
    if (num.isEmpty())
        return false;
    int points = 0;
    for (QChar c : num) {
        if (c == u'.') {
            if (++points > 1)
                return false;
        } else if (c < u'0' || c > u'9') {
            return false;
        }
    }
    return true;
}

QString TDM::kcorrect(const QString &instr)
{
    if (QStringView(instr).trimmed().isEmpty())
        return instr;
    // Each character maps to exactly one other, so the text keeps its length and positions.
    auto replacement = [](char16_t u) -> char16_t {
        if (u == 0x0643)
            return 0x06A9; // kaf to keheh
        if (u == 0x06CC)
            return 0x064A; // Farsi yeh to Arabic yeh, the form of the program's own texts
        if (u >= 0x0660 && u <= 0x0669)
            return char16_t(u'0' + (u - 0x0660));
        if (u >= 0x06F0 && u <= 0x06F9)
            return char16_t(u'0' + (u - 0x06F0)); // the digits a Persian keyboard types
        return u;
    };
    // Most texts (numbers, codes) need nothing: they are returned without a copy.
    const auto first = std::find_if(instr.cbegin(), instr.cend(),
                                    [&](QChar c) { return replacement(c.unicode()) != c.unicode(); });
    if (first == instr.cend())
        return instr;
    QString s = instr;
    // Everything before the first changed character is already right, so the pass starts there.
    for (auto it = s.begin() + (first - instr.cbegin()); it != s.end(); ++it)
        *it = QChar(replacement(it->unicode()));
    return s;
}

// Folds Arabic-Indic and Persian digits to ASCII but, unlike kcorrect, leaves the letters as they
// are.
QString latinDigits(const QString &text)
{
    QString s = text;
    for (QChar &c : s) {
        const char16_t u = c.unicode();
        if (u >= 0x0660 && u <= 0x0669)
            c = QChar(u'0' + (u - 0x0660));
        else if (u >= 0x06F0 && u <= 0x06F9)
            c = QChar(u'0' + (u - 0x06F0));
    }
    return s;
}

bool TDM::DataSet_Has_Field(const QStringList &fieldNames, const QString &field_name)
{
    return fieldNames.contains(field_name, Qt::CaseInsensitive);
}

// 'A' and 'a' give 1, 'Z' gives 26. Characters outside the Latin letters are not refused and fall
// outside that range: '0' gives -16.
int TDM::GetAlphabetOrder(QChar ch)
{
    if (ch >= u'a' && ch <= u'z')
        ch = ch.toUpper();
    return int(ch.unicode()) - 64;
}

TBehroof &TDM::Behroof1() { return *m_behroof; }
TTxtFile &TDM::TxtFile1() { return *m_txtFile; }

TDM &DM()
{
    if (!g_instance)
        throw AppError(u"data module not created"_s);
    return *g_instance;
}

std::unique_ptr<TDM> createDataModule()
{
    auto dm = std::make_unique<TDM>();
    // The caller owns the module, and DM() works only while it lives. A later call makes its
    // module the current one, and destroying the earlier module then leaves the pointer alone.
    g_instance = dm.get();
    return dm;
}
