#include "workshopbox.h"

#include "base/apperror.h"
#include "data/programsettings.h"
#include "data/sitecode.h"
#include "data/sitestore.h"
#include "data/tdm.h"
#include "popup/frmpopup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// The workshop a form opens on: the only one, or the one (or, when `several`,
// the ones) used last; empty when neither applies.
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

// The names shown beside the box for its text.
QString namesOf(const QString &codes)
{
    QStringList names;
    try {
        SiteStore store(DM());
        for (const QString &part : codes.split(u',', Qt::SkipEmptyParts)) {
            const std::optional<SiteRow> site = store.find(SiteCode::parse(part));
            names << (site ? site->site_name : u"کارگاه وجود ندارد"_s);
        }
    } catch (const AppError &) {
        return {}; // no database yet: the box shows its codes only
    }
    return names.join(u" ، "_s);
}

} // namespace

WorkshopBox::WorkshopBox(Choice choice, QWidget *parent)
    : QWidget(parent), m_choice(choice), m_edit(new QLineEdit), m_button(new QToolButton), m_names(new QLabel)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_edit->setMaximumWidth(110);
    layout->addWidget(m_edit);
    m_button->setText(u"..."_s);
    m_button->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_button);
    m_names->setObjectName(u"siteNames"_s);
    m_names->setStyleSheet(u"color: #1f4e99"_s);
    m_names->setTextInteractionFlags(Qt::NoTextInteraction);
    layout->addWidget(m_names, 1);

    connect(m_edit, &QLineEdit::textChanged, m_names, [this](const QString &text) { m_names->setText(namesOf(text)); });
    connect(m_edit, &QLineEdit::editingFinished, this, &WorkshopBox::take);
    connect(m_button, &QToolButton::clicked, this, &WorkshopBox::lookup);
}

QString WorkshopBox::codes() const
{
    return m_edit->text().trimmed();
}

void WorkshopBox::setCodes(const QString &codes)
{
    m_edit->setText(codes);
    take();
}

bool WorkshopBox::open()
{
    m_edit->setFocus();
    const QString opening = openingSites(m_choice == Choice::Several);
    if (opening.isEmpty())
        return false;
    // Not noted as used: a form that takes one workshop, opened after a
    // list of several, must not narrow what the next form opens on.
    m_edit->setText(opening);
    emit chosen(opening);
    return true;
}

void WorkshopBox::lookup()
{
    const std::optional<QVariant> picked = get_popup(u"site_code"_s, u"*"_s, QVariant(), m_choice == Choice::Several);
    if (!picked || picked->isNull())
        return;
    setCodes(picked->toString());
    emit chosenInLookup();
}

void WorkshopBox::take()
{
    const QString sites = codes();
    if (sites.isEmpty())
        return;
    emit chosen(sites);
    remember_used_sites(DM(), sites);
}
