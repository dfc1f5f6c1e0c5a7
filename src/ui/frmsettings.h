#pragma once

#include <QDialog>
#include <QHash>

class QCheckBox;
class QLineEdit;
class QPushButton;

// "تنظيمات": every setting of the installation the program reads from the
// table parameter, checked as payroll-cli settings checks them. Nothing is
// stored unless every changed value passes; the message names each bad one.
class TfrmSettings : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSettings(QWidget *parent = nullptr);

    // The box of a setting by its name (a line edit or a check box); null for
    // the values the program keeps itself.
    QWidget *box(const QString &name) const { return m_boxes.value(name); }
    QPushButton *btnSave = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnHelp = nullptr;

    // Checks and stores the changed values; true when all were stored.
    bool save();

private:
    QHash<QString, QWidget *> m_boxes;
    QHash<QString, QString> m_shown; // the values as the dialog opened with them

    QString boxValue(const QString &name) const;
};

// The dialog, modal, from the navigation bar.
void runSettingsDialog();
