#pragma once

#include <QByteArray>
#include <QString>

class TDM;

// The update's SQL statements for payroll.db.
namespace UpdateSql {
// sql_script.sql (system code page) to the text of sql_script2.sql: each line
// is a version, a comma and a statement followed by one final character; the
// statements of lines whose version is newer than `current`, one a line. Lines
// without a comma are skipped.
QString filter(const QByteArray &script, const QString &current);

// Runs the statements (one a line) in one transaction: an error rolls back
// every one of them and is raised as DbError with the engine's message.
void execute(TDM &dm, const QString &statements);
} // namespace UpdateSql
