/*
 * Forwards the program's messages to whichever dialog provider is installed, and holds the
 * captions and results of the dialog buttons. One global pointer, set through setDialogProvider,
 * is shared by all the calls, so a provider must be installed before the first message and must
 * outlive its installation.
 */
#include "data/messages.h"

#include "base/apperror.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace {
DialogProvider *g_provider = nullptr;

DialogProvider &provider()
{
    // Asking without a provider raises an error rather than returning an answer nobody gave.
    if (!g_provider)
        throw AppError(u"no dialog provider installed"_s);
    return *g_provider;
}
} // namespace

namespace MessageTexts {

QString kindTitle(TMsgDlgType kind)
{
    switch (kind) {
    case TMsgDlgType::mtWarning: return u"هشدار"_s;
    case TMsgDlgType::mtError: return u"خطا"_s;
    case TMsgDlgType::mtInformation: return u"توجه"_s;
    case TMsgDlgType::mtConfirmation: return u"تایید"_s;
    case TMsgDlgType::mtCustom: break;
    }
    return {};
}

// The rows follow the bit order of TMsgDlgBtn, so walking the list and testing each bit against a
// set yields the buttons from left to right.
const QList<ButtonInfo> &buttons()
{
    static const QList<ButtonInfo> all = {
        {mbYes, "Yes", u"بلی"_s, mrYes},
        {mbNo, "No", u"خیر"_s, mrNo},
        {mbOK, "OK", u"تایید"_s, mrOk},
        {mbCancel, "Cancel", u"لغو"_s, mrCancel},
        {mbAbort, "Abort", u"قطع علمیات"_s, mrAbort},
        {mbRetry, "Retry", u"تلاش مجدد"_s, mrRetry},
        {mbIgnore, "Ignore", u"بیخیال"_s, mrIgnore},
        {mbAll, "All", u"همه"_s, mrAll},
        {mbNoToAll, "NoToAll", u"نه برای همه"_s, mrNoToAll},
        {mbYesToAll, "YesToAll", u"بلی برای همه"_s, mrYesToAll},
        {mbHelp, "Help", u"کمک"_s, mrHelp},
        {mbClose, "Close", u"بستن"_s, mrClose},
    };
    return all;
}

// The order of the tests is the priority: mbYesNoCancel gives mrYes, and a set of mbClose alone
// gives mrNone.
int defaultButtonResult(TMsgDlgButtons set)
{
    if (set & mbOK)
        return mrOk;
    if (set & mbYes)
        return mrYes;
    if (set & mbRetry)
        return mrRetry;
    return mrNone;
}

// Cancel goes before No: mbYesNoCancel gives mrCancel, mbYesNo gives mrNo. A box with just OK
// gives mrOk here too.
int cancelButtonResult(TMsgDlgButtons set)
{
    if (set & mbCancel)
        return mrCancel;
    if (set & mbNo)
        return mrNo;
    if (set & mbOK)
        return mrOk;
    return mrNone;
}

} // namespace MessageTexts

// Passing null uninstalls. The returned pointer lets a caller put the previous provider back.
DialogProvider *setDialogProvider(DialogProvider *p)
{
    DialogProvider *old = g_provider;
    g_provider = p;
    return old;
}

DialogProvider *dialogProvider() { return g_provider; }

int MessageDialog(const QString &text, TMsgDlgType kind, TMsgDlgButtons buttons, int helpContext)
{
    return provider().messageDialog(text, kind, buttons, helpContext);
}

void ShowInformation(const QString &text)
{
    MessageDialog(text, TMsgDlgType::mtInformation, mbOKOnly, 0);
}

void ShowPlainMessage(const QString &text) { provider().plainMessage(text); }

bool PlainConfirm(const QString &text)
{
    return provider().plainConfirm(text);
}
