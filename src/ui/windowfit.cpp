#include "windowfit.h"

#include "base/apperror.h"
#include "data/programsettings.h"
#include "data/tdm.h"

#include <QEvent>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

// The title bar and borders a window manager adds around the client area.
constexpr int frameTop = 32, frameSide = 8;

QRect availableArea(const QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1280, 720);
}

QString placeText(const QRect &r)
{
    return u"%1,%2,%3,%4"_s.arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QRect placeOf(const QString &text)
{
    const QStringList parts = text.split(u',');
    if (parts.size() != 4)
        return {};
    return QRect(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt());
}

// Keeps the window's place under its name whenever it hides (closed, or the dialog done).
class PlaceKeeper : public QObject {
public:
    PlaceKeeper(QWidget *window, const QString &name) : QObject(window), m_name(name) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide) {
            const auto *window = static_cast<QWidget *>(watched);
            try {
                ProgramSettings::keep(DM(), m_name, placeText(window->geometry()));
            } catch (const AppError &) {
                // A place not kept costs the user one resize next time; nothing more.
            }
        }
        return false;
    }

private:
    QString m_name;
};

} // namespace

QRect fittedRect(const QRect &wanted, const QRect &available)
{
    const QRect room = available.adjusted(frameSide, frameTop, -frameSide, -frameSide);
    QRect r(wanted.topLeft(), wanted.size().boundedTo(room.size()));
    if (r.right() > room.right())
        r.moveRight(room.right());
    if (r.bottom() > room.bottom())
        r.moveBottom(room.bottom());
    if (r.left() < room.left())
        r.moveLeft(room.left());
    if (r.top() < room.top())
        r.moveTop(room.top());
    return r;
}

void fitToScreen(QWidget *window, QSize designed, const QString &name)
{
    const QRect available = availableArea(window);
    QRect place;
    if (!name.isEmpty()) {
        try {
            place = placeOf(ProgramSettings::value(DM(), name));
        } catch (const AppError &) {
            place = {};
        }
    }
    if (!place.isValid() || !available.intersects(place)) {
        place = QRect(QPoint(), designed);
        place.moveCenter(available.center());
    }
    window->setGeometry(fittedRect(place, available));
    if (!name.isEmpty())
        window->installEventFilter(new PlaceKeeper(window, name));
}
