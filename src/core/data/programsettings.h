#pragma once

#include <QList>
#include <QString>
#include <utility>

class TDM;

// The settings of the installation, rows of the table `parameter`: what each
// one means, how it is checked, and the one way every front end (the settings
// dialog, payroll-cli settings) reads and writes them.
struct ProgramSetting {
    enum class Kind { Text, Flag, Counter, Place };
    QString name;    // var_name
    QString caption; // Persian, for the settings dialog
    Kind kind = Kind::Text;
    bool editable = true; // the start counter is kept by the program itself
    QString defaultValue; // the value a database without the row starts with
};

namespace ProgramSettings {
// Every setting the program reads, in the dialog's order.
const QList<ProgramSetting> &all();
const ProgramSetting *find(const QString &name);

// The value as stored; a missing row gives the setting's default.
QString value(TDM &dm, const QString &name);
bool flag(TDM &dm, const QString &name);

// Brings `value` to the form it is stored in: trimmed, an address without a
// scheme given https://, a key of 32 bytes in hex or base64 turned into the
// base64 key text the update reads. False when the value is refused; `problem`
// then holds the Persian reason.
bool normalise(TDM &dm, const QString &name, QString &value, QString *problem);

// Checks and stores one setting (the row is added when the database lacks
// it). Errors: AppError naming the setting and what is wrong with the value.
void set(TDM &dm, const QString &name, const QString &value);
// Several settings stored together, in one transaction: all or none.
void setAll(TDM &dm, const QList<std::pair<QString, QString>> &values);

// Stores one of the program's own values (the start counter, the places of
// windows) as given: they are kept by the program, never typed.
void keep(TDM &dm, const QString &name, const QString &value);

// Adds the rows a database made before these settings lacks; returns the
// names added.
QStringList addMissing(TDM &dm);
} // namespace ProgramSettings

// The workshop the task forms open on: the code (or codes, "1,2") last used,
// when every one of them still exists; empty otherwise.
QString last_used_sites(TDM &dm);
void remember_used_sites(TDM &dm, const QString &codes);
