#pragma once

#include <QDialog>

class QTextBrowser;
class QWidget;

// The Persian user guide: help/index.html of the program folder, one section
// per navigation item and form, shown right to left in one help window.
class HelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);
    QTextBrowser *browser = nullptr;
    // The section shown (the anchor of the page); empty for the contents.
    QString section() const;
    void showSection(const QString &section);
};

// The guide's page in the program folder.
QString helpFile();
// Opens the help window (one for the program, brought to the front when
// open) at `section`, an anchor of the guide; empty: the contents. A program
// folder without the guide says so and names the file.
void showHelp(const QString &section = {});
// The help window while it is open.
HelpWindow *helpWindow();
// The guide's section of a task form: its class name ("TfrmBime").
void showFormHelp(const QWidget *form);
