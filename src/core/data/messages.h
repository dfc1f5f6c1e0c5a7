#pragma once

#include <QString>
#include <QStringList>

// The program's own message dialog. The core calls these functions; what
// answers them is installed by the front end: the GUI's real dialogs, the
// command-line tool's standard streams, or a test's scripted answerer.

enum class TMsgDlgType { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3, mtCustom = 4 };

// Button kinds, one bit each; the bit order is the order of the buttons in the dialog.
enum TMsgDlgBtn : unsigned {
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
    mbAll = 1u << 7,
    mbNoToAll = 1u << 8,
    mbYesToAll = 1u << 9,
    mbHelp = 1u << 10,
    mbClose = 1u << 11,
};
using TMsgDlgButtons = unsigned;
constexpr TMsgDlgButtons mbYesNo = mbYes | mbNo;                  // 3
constexpr TMsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel; // 11
constexpr TMsgDlgButtons mbOKOnly = mbOK;                         // 4

// Results of the buttons.
enum ModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrClose = 8,
    mrHelp = 9,
    mrAll = 12,
    mrNoToAll = 13,
    mrYesToAll = 14,
};

namespace MessageTexts {
QString kindTitle(TMsgDlgType kind); // "هشدار", "خطا", ... (empty for the custom kind)
struct ButtonInfo {
    TMsgDlgBtn button;
    const char *componentName;
    QString caption;
    int result;
};
// Every button kind, in dialog order (left to right).
const QList<ButtonInfo> &buttons();
int defaultButtonResult(TMsgDlgButtons set); // result of the button Enter presses, 0 if none
int cancelButtonResult(TMsgDlgButtons set);  // result of the button Esc presses, 0 if none
} // namespace MessageTexts

// What the front end provides: the message dialog, the plain system boxes that a
// few places use, and the data module's shared open, save and folder dialogs.
class DialogProvider {
public:
    virtual ~DialogProvider() = default;
    virtual int messageDialog(const QString &text, TMsgDlgType kind, TMsgDlgButtons buttons, int helpContext) = 0;
    // The plain system message box (OK only).
    virtual void plainMessage(const QString &text) = 0;
    // The plain system confirmation box (Yes and No); true for Yes.
    virtual bool plainConfirm(const QString &text) = 0;
    // Shared file dialogs; an empty result means cancelled. The filter is in the
    // form "Excel Files (*.xls;*.xlsx)|*.xls;*.xlsx".
    virtual QString openFileName(const QString &filter, const QString &initial) = 0;
    virtual QString saveFileName(const QString &filter, const QString &proposed) = 0;
    virtual QString folderName(const QString &initial) = 0;
    // The title of the shared file dialogs: a form sets it before it asks and
    // empties it afterwards, as it does the filter; empty: the platform's own.
    QString dialogTitle;
    // The masked workbook password prompt of the command line; the GUI reads its box.
    virtual QString password(const QString &prompt) { Q_UNUSED(prompt); return {}; }
    // Opens a document with the program the system associates with it (the
    // shell's "open"); the command line has none and prints paths instead.
    virtual void openDocument(const QString &path) { Q_UNUSED(path); }
    // A one-line text box under a caption and a prompt, holding `value` at
    // first; true with the typed text in `value` when the user accepts. The
    // command line has none: false.
    virtual bool inputQuery(const QString &caption, const QString &prompt, QString &value)
    {
        Q_UNUSED(caption);
        Q_UNUSED(prompt);
        Q_UNUSED(value);
        return false;
    }
};

// Installs the provider; the caller keeps ownership. Returns the previous one.
DialogProvider *setDialogProvider(DialogProvider *provider);
DialogProvider *dialogProvider();

int MessageDialog(const QString &text, TMsgDlgType kind, TMsgDlgButtons buttons, int helpContext = 0);
void ShowInformation(const QString &text);
void ShowPlainMessage(const QString &text);
bool PlainConfirm(const QString &text);

// Outside text inside a Persian message. A path or another left-to-right value
// is wrapped in a left-to-right isolate so that the bidi algorithm does not
// jumble it with the Persian around it; a quoted value (a cell text, a reader's
// complaint) is cut to `maxChars` characters with an ellipsis and wrapped in a
// first-strong isolate, so neither its length nor its direction can bury the message.
QString ltrIsolate(const QString &text);
QString quotedValue(const QString &text, int maxChars = 40);
// A file path for a message: native separators, in a left-to-right isolate.
QString pathForMessage(const QString &path);
