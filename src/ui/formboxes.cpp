/*
 * Builds and prepares the small widgets the task forms share, and gives those forms one way to run
 * a command and report its errors. The builders return widgets or rows without a parent, so the
 * form that asks for one must put it in a layout, which then takes it over. No state is kept
 * between calls apart from the constant digit pattern. A form typically runs its work, learns
 * which box failed a check and hands that box to focusBox.
 */
#include "formboxes.h"

#include "base/apperror.h"
#include "data/messages.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

// Adding both widgets to the row's layout makes the row their parent. The button refuses the
// focus, so Tab passes it by and a click leaves the cursor in the box.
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

// Nine digits at most: the largest entry, 999999999, still fits a 32-bit int. The pattern also
// accepts an empty box, so a caller must be ready for empty text.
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
    // AlignAbsolute keeps left meaning left; without it Qt swaps left and right in a right-to-left
    // layout.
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

// Returns true only when the command ran to its end. Exceptions other than these two pass through
// to the caller.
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
    // Null is accepted, so a form can pass the result of its box lookup directly, even when no box
    // failed.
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
    // Two curves between (3,16) and (29,16). A curve of this kind reaches halfway to its control
    // point, so the lids peak at y = 9.5 and y = 22.5, with the pupil centred between them.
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
    // Only the display changes: text() returns the same password in both modes. The box is the
    // connection's context, so the connection ends with it.
    QObject::connect(reveal, &QAction::toggled, edit,
                     [edit](bool shown) { edit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password); });
    return edit;
}

// The row itself has no parent widget; the buttons get theirs when the form adds the row to its
// own layout.
QHBoxLayout *buttonRow(const QList<QPushButton *> &actions, const QList<QPushButton *> &ends)
{
    auto *row = new QHBoxLayout;
    for (QPushButton *b : actions)
        row->addWidget(b);
    row->addStretch();
    for (QPushButton *b : ends)
        row->addWidget(b);
    return row;
}
