#pragma once

#include "data/tlang.h"
#include "persian/stom.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

class TBehroof;
class TTxtFile;

// The one data module of the program: the database connection, the two shared
// queries, the program folder and the small services every task uses.
class TDM {
public:
    TDM();
    ~TDM();
    TDM(const TDM &) = delete;
    TDM &operator=(const TDM &) = delete;

    // The program folder: the executable's folder unless set otherwise (tests and
    // the command-line tool point it elsewhere). Always ends with "/".
    QString programFolder() const { return m_programFolder; }
    void setProgramFolder(const QString &folder);
    // A path relative to the program folder made full.
    QString programPath(const QString &relative) const;

    // The connection UniConnection1: disconnects, opens the given file and runs
    // the two pragmas. Throws DbError when the engine refuses.
    void connectDatabase(const QString &databasePath);
    void disconnectDatabase();
    QSqlDatabase UniConnection1() const;
    bool isConnected() const;

    // The shared scratch queries. Not re-entrant: while common1 is walked only
    // common2 may be used, and nothing that uses common2 while it is walked.
    QSqlQuery &common1();
    QSqlQuery &common2();

    // Prepares `query` with `sql`, binds the named values and executes it;
    // throws DbError with the engine's message on failure.
    static void run(QSqlQuery &query, const QString &sql, const QVariantMap &params = {});
    // Runs `work` in one transaction of the connection: all of it or, when it
    // throws, none of it (the error goes on to the caller).
    void inTransaction(const std::function<void()> &work);

    QString get_parameter_value(const QString &var_name);
    void set_parameter_value(const QString &var_name, const QString &var_value);

    // One value from one row; nullopt is the unassigned result (more than one row),
    // an invalid QVariant is Null.
    std::optional<QVariant> get_field_value(const QString &table_name, const QString &key_fields,
                                            const QVariantList &key_value, const QString &lookup_field,
                                            const QString &op = QString());

    static QString add_zero(const QString &in_str, int len, QChar ch, QChar end_or_begin);
    static QString quoted_comma(const QString &s, const QString &delim);
    static bool number_validate(const QString &num);
    static QString kcorrect(const QString &instr);
    static bool DataSet_Has_Field(const QStringList &fieldNames, const QString &field_name);
    static int GetAlphabetOrder(QChar ch);

    // Full path of the reports folder with a trailing "/", set by the start-up sequence.
    QString rep_path;

    TStoM StoM1;
    Tlang lang1;
    TBehroof &Behroof1();
    TTxtFile &TxtFile1();

private:
    QString m_programFolder;
    QString m_connectionName;
    std::unique_ptr<QSqlQuery> m_common1;
    std::unique_ptr<QSqlQuery> m_common2;
    std::unique_ptr<TBehroof> m_behroof;
    std::unique_ptr<TTxtFile> m_txtFile;
};

// Persian and Arabic-Indic digits as ASCII digits; nothing else changes. Number
// boxes and command-line options take the digits a Persian keyboard types.
QString latinDigits(const QString &text);

// The global instance, created by the program entry (or a test) before use.
TDM &DM();
// Creates the global instance; destroying the returned owner removes it.
std::unique_ptr<TDM> createDataModule();
