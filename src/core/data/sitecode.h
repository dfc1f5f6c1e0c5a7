#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <compare>
#include <optional>

// A workshop's number, the key site_code of the table site. A box or a
// command option holds it as text; it is parsed once there and passed on as
// this value, so no later step reads a number out of text again.
class SiteCode {
public:
    constexpr SiteCode() = default;
    constexpr explicit SiteCode(qint64 code) : m_code(code) {}

    // The code as typed: Persian digits folded, blanks around it trimmed;
    // nullopt for anything but a whole number.
    static std::optional<SiteCode> parse(const QString &text);
    // The codes of a box that takes several, separated by commas: each once,
    // in ascending order; parts that are no whole number are left out.
    static QList<SiteCode> parseList(const QString &text);

    constexpr qint64 value() const { return m_code; }
    QString toString() const { return QString::number(m_code); }

    friend constexpr auto operator<=>(SiteCode, SiteCode) = default;

private:
    qint64 m_code = 0;
};
