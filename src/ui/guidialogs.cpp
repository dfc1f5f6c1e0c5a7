#include "guidialogs.h"

#include "messdlgs.h"

#include <QDesktopServices>
#include <QUrl>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

using namespace Qt::Literals::StringLiterals;

namespace {
// "Excel Files (*.xls;*.xlsx)|*.xls;*.xlsx" to Qt's "Excel Files (*.xls *.xlsx)".
QString qtFilter(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        QString title = parts[i];
        const int paren = int(title.indexOf(u'('));
        if (paren >= 0)
            title = title.left(paren).trimmed();
        out << title + u" ("_s + patterns + u')';
    }
    return out.join(u";;"_s);
}
} // namespace

int GuiDialogs::messageDialog(const QString &text, TMsgDlgType kind, TMsgDlgButtons buttons, int helpContext)
{
    return execMessageDialog(text, kind, buttons, helpContext);
}

void GuiDialogs::plainMessage(const QString &text)
{
    QMessageBox::information(QApplication::activeWindow(), QApplication::applicationDisplayName(), text);
}

bool GuiDialogs::plainConfirm(const QString &text)
{
    return QMessageBox::question(QApplication::activeWindow(), QApplication::applicationDisplayName(), text) ==
           QMessageBox::Yes;
}

QString GuiDialogs::openFileName(const QString &filter, const QString &initial)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), dialogTitle, initial, qtFilter(filter));
}

QString GuiDialogs::saveFileName(const QString &filter, const QString &proposed)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), dialogTitle, proposed, qtFilter(filter));
}

void GuiDialogs::openDocument(const QString &path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

QString GuiDialogs::folderName(const QString &initial)
{
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), dialogTitle, initial);
}

bool GuiDialogs::inputQuery(const QString &caption, const QString &prompt, QString &value)
{
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setLayoutDirection(Qt::RightToLeft);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(value);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = dialog.textValue();
    return true;
}
