/*
 * Picks the statements meant for versions newer than the current one out of a script, and runs
 * such a list in a single database transaction. The two halves share a format: filter ends each
 * statement with CR LF, and execute splits on it.
 */
#include "update/updatesql.h"

#include "base/apperror.h"
#include "data/tdm.h"
#include "update/updatedescriptor.h"

#include <QSqlError>
#include <QStringDecoder>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace UpdateSql {

QString filter(const QByteArray &script, const QString &current)
{
    QString out;
    const QString all = QStringDecoder(QStringDecoder::System).decode(script);
    for (QString line : all.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const qsizetype comma = line.indexOf(u',');
        if (comma < 0 || !isNewerVersion(line.left(comma).trimmed(), current))
            continue;
        // With "2.1.2,DELETE FROM t;" the comma is at 5 and "DELETE FROM t" is kept. For "2.1.2,"
        // nothing follows the comma, so nothing is chopped.
        out += line.mid(comma + 1).chopped(line.size() > comma + 1 ? 1 : 0) + u"\r\n"_s;
    }
    return out;
}

void execute(TDM &dm, const QString &statements)
{
    if (statements.trimmed().isEmpty())
        return;
    QSqlDatabase db = dm.UniConnection1();
    if (!db.transaction())
        throw DbError(db.lastError().text());
    try {
        for (const QString &line : statements.split(u"\r\n"_s)) {
            if (!line.trimmed().isEmpty())
                TDM::run(dm.common1(), line);
        }
        // Ends the last statement first, so that the commit does not meet one still active; the
        // error path does the same before its rollback.
        dm.common1().finish();
        if (!db.commit())
            throw DbError(db.lastError().text());
    } catch (...) {
        dm.common1().finish();
        db.rollback();
        throw;
    }
}

} // namespace UpdateSql
