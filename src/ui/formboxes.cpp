#include "formboxes.h"

#include "base/apperror.h"
#include "data/messages.h"
#include "data/programsettings.h"
#include "data/sitestore.h"
#include "data/tdm.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpressionValidator>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

QWidget *withButton(QLineEdit *edit, QToolButton *button)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit);
    button->setText(u"..."_s);
    button->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(button);
    return row;
}

QString siteNamesOf(const QString &codes)
{
    QStringList names;
    try {
        SiteStore store(DM());
        for (const QString &part : latinDigits(codes).split(u',', Qt::SkipEmptyParts)) {
            const std::optional<SiteRow> site = store.find(SiteCode::parse(part));
            names << (site ? site->site_name : u"کارگاه وجود ندارد"_s);
        }
    } catch (const AppError &) {
        return {}; // no database yet: the box shows its codes only
    }
    return names.join(u" ، "_s);
}

QWidget *siteBoxRow(QLineEdit *edit, QToolButton *button)
{
    auto *row = withButton(edit, button);
    edit->setMaximumWidth(110);
    auto *names = new QLabel;
    names->setObjectName(u"siteNames"_s);
    names->setStyleSheet(u"color: #1f4e99"_s);
    names->setTextInteractionFlags(Qt::NoTextInteraction);
    static_cast<QHBoxLayout *>(row->layout())->addWidget(names, 1);
    QObject::connect(edit, &QLineEdit::textChanged, names,
                     [names](const QString &text) { names->setText(siteNamesOf(text)); });
    return row;
}

QString openingSites(bool several)
{
    try {
        const QList<qint64> codes = SiteStore(DM()).codes(2);
        if (codes.size() == 1)
            return QString::number(codes.first());
        const QString last = last_used_sites(DM());
        return several ? last : last.section(u',', 0, 0);
    } catch (const AppError &) {
        return {};
    }
}

void rememberSites(const QString &codes)
{
    remember_used_sites(DM(), codes);
}

QLineEdit *numberBox()
{
    auto *edit = new QLineEdit;
    // ASCII, Persian (U+06F0..) and Arabic-Indic (U+0660..) digits.
    static const QRegularExpression digits(u"[0-9\u06F0-\u06F9\u0660-\u0669]{0,9}"_s);
    edit->setValidator(new QRegularExpressionValidator(digits, edit));
    return edit;
}

void makePathBox(QLineEdit *edit)
{
    edit->setLayoutDirection(Qt::LeftToRight);
    edit->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
}

QLineEdit *shownOnlyBox(QLineEdit *edit)
{
    edit->setReadOnly(true);
    edit->setEnabled(false);
    return edit;
}

QLabel *noteLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    label->setStyleSheet(u"color: #1f4e99"_s);
    return label;
}

bool showingErrors(const std::function<void()> &command)
{
    try {
        command();
        return true;
    } catch (const AppError &e) {
        MessageDialog(e.message(), TMsgDlgType::mtError, mbOK, 0);
    } catch (const std::bad_alloc &) {
        MessageDialog(u"حافظه کافي نيست ، عمليات متوقف شد"_s, TMsgDlgType::mtError, mbOK, 0);
    }
    return false;
}

void focusBox(QWidget *box)
{
    if (box && box->isEnabled() && box->isVisible())
        box->setFocus();
}

namespace {

// An eye, drawn here: no icon theme on Windows.
QIcon eyeIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(70, 70, 70), 2.5));
    QPainterPath lids;
    lids.moveTo(3, 16);
    lids.quadTo(16, 3, 29, 16);
    lids.quadTo(16, 29, 3, 16);
    p.drawPath(lids);
    p.setBrush(QColor(70, 70, 70));
    p.drawEllipse(QPointF(16, 16), 4.5, 4.5);
    return QIcon(pixmap);
}

} // namespace

QLineEdit *passwordBox()
{
    auto *edit = new QLineEdit;
    edit->setEchoMode(QLineEdit::Password);
    makePathBox(edit); // typed left to right, like the password itself
    QAction *reveal = edit->addAction(eyeIcon(), QLineEdit::TrailingPosition);
    reveal->setCheckable(true);
    reveal->setToolTip(u"نمايش پسورد"_s);
    QObject::connect(reveal, &QAction::toggled, edit,
                     [edit](bool shown) { edit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password); });
    return edit;
}
