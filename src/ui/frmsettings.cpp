#include "frmsettings.h"

#include "base/apperror.h"
#include "data/messages.h"
#include "data/programsettings.h"
#include "data/tdm.h"
#include "formboxes.h"
#include "helpwindow.h"
#include "windowfit.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TfrmSettings::TfrmSettings(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"frmSettings"_s);
    setWindowTitle(u"تنظيمات"_s);
    setLayoutDirection(Qt::RightToLeft);
    auto *form = new QFormLayout;
    for (const ProgramSetting &s : ProgramSettings::all()) {
        if (s.kind == ProgramSetting::Kind::Place)
            continue; // where the windows were left: kept by the windows themselves
        const QString value = ProgramSettings::value(DM(), s.name);
        m_shown.insert(s.name, value);
        QWidget *widget = nullptr;
        if (!s.editable) {
            widget = new QLabel(ltrIsolate(value));
        } else if (s.kind == ProgramSetting::Kind::Flag) {
            auto *check = new QCheckBox;
            check->setChecked(value.trimmed() == u"1"_s);
            widget = check;
            m_boxes.insert(s.name, check);
        } else {
            auto *edit = new QLineEdit(value);
            makePathBox(edit); // addresses, keys and codes read left to right
            edit->setMinimumWidth(360);
            widget = edit;
            m_boxes.insert(s.name, edit);
        }
        widget->setObjectName(s.name);
        widget->setToolTip(s.name);
        form->addRow(s.caption + u" :"_s, widget);
    }
    btnSave = new QPushButton(u"ذخيره"_s);
    btnCancel = new QPushButton(u"انصراف"_s);
    btnHelp = new QPushButton(u"راهنما"_s);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnSave);
    buttons->addStretch();
    buttons->addWidget(btnHelp);
    buttons->addWidget(btnCancel);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addWidget(noteLabel(u"نشاني سايت بروز رساني با https:// ؛ کليد عمومي 32 بايت به صورت hex (64 رقم) يا "
                               u"base64 ؛ کليد خالي يعني کليد خود نرم افزار"_s));
    outer->addStretch();
    outer->addLayout(buttons);
    connect(btnSave, &QPushButton::clicked, this, [this] {
        if (save())
            accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, [] { showHelp(u"settings"_s); });
    fitToScreen(this, QSize(620, 300));
}

QString TfrmSettings::boxValue(const QString &name) const
{
    QWidget *w = m_boxes.value(name);
    if (auto *check = qobject_cast<QCheckBox *>(w))
        return check->isChecked() ? u"1"_s : u"0"_s;
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->text();
    return {};
}

bool TfrmSettings::save()
{
    QStringList problems;
    QWidget *firstBad = nullptr;
    QList<std::pair<QString, QString>> changed;
    for (const ProgramSetting &s : ProgramSettings::all()) {
        if (!m_boxes.contains(s.name) || boxValue(s.name) == m_shown.value(s.name))
            continue;
        QString value = boxValue(s.name), problem;
        if (!ProgramSettings::normalise(DM(), s.name, value, &problem)) {
            problems << s.caption + u" : "_s + problem;
            if (!firstBad)
                firstBad = m_boxes.value(s.name);
            continue;
        }
        changed.append({s.name, value});
    }
    if (!problems.isEmpty()) {
        ShowInformation(problems.join(u"\r\n"_s));
        focusBox(firstBad);
        return false;
    }
    return showingErrors([&] { ProgramSettings::setAll(DM(), changed); });
}

void runSettingsDialog()
{
    TfrmSettings dialog(QApplication::activeWindow());
    dialog.exec();
}
