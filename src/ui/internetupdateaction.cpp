/*
 * Runs the internet update and closes the main window only when run() returns true; a false result
 * ends quietly, and an AppError is shown in a message, both leaving the window open.
 */
#include "internetupdateaction.h"

#include "base/apperror.h"
#include "data/messages.h"
#include "data/tdm.h"
#include "frmmain.h"
#include "frmprogress.h"
#include "update/internetupdate.h"

#include <QApplication>

void runInternetUpdate()
{
    InternetUpdate update(DM());
    update.progressForm = [] { return std::make_unique<TfrmProgress>(); };
    try {
        if (!update.run())
            return;
    } catch (const AppError &e) {
        MessageDialog(e.message(), TMsgDlgType::mtError, mbOK, 0);
        return;
    }
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *main = qobject_cast<TfrmMain *>(w))
            main->close();
    }
}
