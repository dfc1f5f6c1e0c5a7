/*
 * Stands in for the user at the program's dialogs: messages and questions are logged in `shown`
 * before an answer is taken, and file, folder, password and text boxes take theirs from the front
 * of their own queues. Construction swaps this object in as the dialog provider and destruction
 * puts the former one back, so nested objects must be destroyed in reverse order.
 */
#include "scripteddialogs.h"

ScriptedDialogs::ScriptedDialogs() : m_previous(setDialogProvider(this)) {}

ScriptedDialogs::~ScriptedDialogs() { setDialogProvider(m_previous); }

QStringList ScriptedDialogs::texts() const
{
    QStringList all;
    for (const Shown &s : shown)
        all << s.text;
    return all;
}

int ScriptedDialogs::nextAnswer(TMsgDlgButtons buttons)
{
    // A box without Yes, No or Cancel gets its default button, or mrOk when that is 0, and uses up
    // no queued answer.
    if (!(buttons & (mbYes | mbNo | mbCancel)))
        return MessageTexts::defaultButtonResult(buttons) ? MessageTexts::defaultButtonResult(buttons) : mrOk;
    return answers.isEmpty() ? defaultAnswer : answers.takeFirst();
}

int ScriptedDialogs::messageDialog(const QString &text, TMsgDlgType kind, TMsgDlgButtons buttons, int)
{
    shown.append({text, kind, buttons, false});
    return nextAnswer(buttons);
}

void ScriptedDialogs::plainMessage(const QString &text) { shown.append({text, TMsgDlgType::mtCustom, mbOK, true}); }

bool ScriptedDialogs::plainConfirm(const QString &text)
{
    shown.append({text, TMsgDlgType::mtConfirmation, mbYesNo, true});
    return nextAnswer(mbYesNo) == mrYes;
}

static QString takeOrEmpty(QStringList &list) { return list.isEmpty() ? QString() : list.takeFirst(); }

QString ScriptedDialogs::openFileName(const QString &, const QString &)
{
    openTitles.append(dialogTitle);
    return takeOrEmpty(openFiles);
}
QString ScriptedDialogs::saveFileName(const QString &, const QString &) { return takeOrEmpty(saveFiles); }
QString ScriptedDialogs::folderName(const QString &) { return takeOrEmpty(folders); }
QString ScriptedDialogs::password(const QString &) { return takeOrEmpty(passwords); }

bool ScriptedDialogs::inputQuery(const QString &caption, const QString &prompt, QString &value)
{
    // Logged before the answer, so the third text is the one the box opened with; a cancelled box
    // leaves `value` unchanged.
    inputsAsked.append({caption, prompt, value});
    if (inputs.isEmpty())
        return false;
    value = inputs.takeFirst();
    return true;
}
