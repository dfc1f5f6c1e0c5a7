#include "frmtip.h"

#include "base/apperror.h"
#include "data/messages.h"
#include "data/programsettings.h"
#include "data/tdm.h"
#include "data/tipstore.h"
#include "programfonts.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>

using namespace Qt::Literals::StringLiterals;

TfrmTip::TfrmTip(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint)
{
    setObjectName(u"frmTip"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(u"راهنمايي روز"_s);
    setLayoutDirection(Qt::RightToLeft);
    setFixedSize(353, 319);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xFF, 0xFD, 0xF2));
    setPalette(pal);

    // Absolute places in a right-to-left window: x counts from the right edge.
    auto place = [this](QWidget *w, int right, int top, int width, int height) {
        w->setGeometry(this->width() - right - width, top, width, height);
    };

    auto *picture = new QLabel(this);
    picture->setObjectName(u"Image1"_s);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this).pixmap(40, 40));
    place(picture, 16, 14, 40, 40);

    auto *heading = new QLabel(u"آيا ميدانيد؟"_s, this);
    heading->setObjectName(u"Label1"_s);
    heading->setFont(tahoma(10, true));
    heading->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    place(heading, 66, 20, 200, 28);

    m_message = new QLabel(this);
    m_message->setObjectName(u"lblMessage"_s);
    m_message->setFont(tahoma(9, false));
    m_message->setWordWrap(true);
    m_message->setTextFormat(Qt::RichText);
    m_message->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignTop);
    place(m_message, 22, 70, 309, 148);

    auto *rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    place(rule, 12, 262, 329, 2);

    auto *next = new QPushButton(u"بعدي"_s, this);
    next->setObjectName(u"btnNext"_s);
    place(next, 16, 276, 90, 28);
    connect(next, &QPushButton::clicked, this, &TfrmTip::load_tip);

    // "بستن" closes this window only; "خروج" read as leaving the program.
    auto *exit = new QPushButton(u"بستن"_s, this);
    exit->setObjectName(u"btnExit"_s);
    place(exit, 116, 276, 90, 28);
    connect(exit, &QPushButton::clicked, this, &QDialog::close);
    next->setDefault(true);

    chkShowAtStart = new QCheckBox(u"نمايش در شروع"_s, this);
    chkShowAtStart->setObjectName(u"chkShowAtStart"_s);
    place(chkShowAtStart, 216, 276, 125, 28);
    try {
        chkShowAtStart->setChecked(ProgramSettings::flag(DM(), u"show_tip"_s));
    } catch (const AppError &) {
        chkShowAtStart->setChecked(true);
    }
    connect(chkShowAtStart, &QCheckBox::toggled, this, [](bool on) {
        try {
            ProgramSettings::set(DM(), u"show_tip"_s, on ? u"1"_s : u"0"_s);
        } catch (const AppError &e) {
            MessageDialog(e.message(), TMsgDlgType::mtError, mbOK, 0);
        }
    });

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

QString TfrmTip::tipText() const
{
    QTextDocument doc;
    doc.setHtml(m_message->text());
    return doc.toPlainText();
}

void TfrmTip::load_tip()
{
    std::optional<Tip> tip;
    try {
        tip = TipStore(DM()).randomOtherThan(m_id);
    } catch (const AppError &) {
        m_message->clear(); // no tip table: nothing to say
        return;
    }
    if (tip) {
        m_id = tip->id;
        // Rich text only for the line spacing; the tip itself is plain text.
        m_message->setText(u"<div style=\"line-height:140%\">"_s + tip->text.toHtmlEscaped() + u"</div>"_s);
    } else {
        m_message->clear();
    }
}

void TfrmTip::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        m_id = 0;
        load_tip();
    }
}

void TfrmTip::closeEvent(QCloseEvent *event)
{
    QDialog::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}
