#pragma once

#include "data/messages.h"

#include <QList>
#include <QString>
#include <QStringList>

// A test's answerer: records every text the program shows or asks, and answers
// questions from a script (in order; Yes when the script has run out, unless
// told otherwise). Installs itself on construction and restores the previous
// provider on destruction.
class ScriptedDialogs : public DialogProvider {
public:
    struct Shown {
        QString text;
        TMsgDlgType kind;
        TMsgDlgButtons buttons;
        bool plain;
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;

    QList<Shown> shown;
    QList<int> answers;        // results for the next questions, in order
    int defaultAnswer = mrYes; // when answers has run out
    QStringList openFiles, saveFiles, folders, passwords;
    QStringList openTitles; // the title each open dialog had
    // Text boxes: what each asked (caption, then prompt, then the text it
    // held), and the texts typed into the next ones, in order; a box asked
    // when `inputs` has run out is cancelled.
    QList<QStringList> inputsAsked;
    QStringList inputs;

    QStringList texts() const;
    QString lastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
    void clear() { shown.clear(); }

    int messageDialog(const QString &text, TMsgDlgType kind, TMsgDlgButtons buttons, int helpContext) override;
    void plainMessage(const QString &text) override;
    bool plainConfirm(const QString &text) override;
    QString openFileName(const QString &filter, const QString &initial) override;
    QString saveFileName(const QString &filter, const QString &proposed) override;
    QString folderName(const QString &initial) override;
    QString password(const QString &prompt) override;
    bool inputQuery(const QString &caption, const QString &prompt, QString &value) override;

private:
    DialogProvider *m_previous;
    int nextAnswer(TMsgDlgButtons buttons);
};
