#pragma once

#include "data/messages.h"

// The GUI's answers: the program's own message dialog and the platform's
// common dialogs.
class GuiDialogs : public DialogProvider {
public:
    int messageDialog(const QString &text, TMsgDlgType kind, TMsgDlgButtons buttons, int helpContext) override;
    void plainMessage(const QString &text) override;
    bool plainConfirm(const QString &text) override;
    QString openFileName(const QString &filter, const QString &initial) override;
    QString saveFileName(const QString &filter, const QString &proposed) override;
    QString folderName(const QString &initial) override;
    void openDocument(const QString &path) override;
    bool inputQuery(const QString &caption, const QString &prompt, QString &value) override;
};
