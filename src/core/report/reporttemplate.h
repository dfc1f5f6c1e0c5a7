#pragma once

#include "report/reportband.h"

#include <QJsonObject>
#include <QList>
#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <QStringList>

// The page of a report: a named size (A4, A5) or a custom one, portrait or
// landscape, margins and an optional background picture drawn under every page.
struct ReportPageSetup {
    QString size = QStringLiteral("A4"); // "A4", "A5" or "custom"
    bool landscape = false;
    QSizeF customSize{210, 297}; // mm, portrait; used when size is "custom"
    QMarginsF margins{10, 10, 10, 10};
    QString background; // picture file, relative to the template's folder

    // The page as printed, orientation applied (mm).
    QSizeF pageSize() const;
    QRectF printableRect() const;
    bool operator==(const ReportPageSetup &) const = default;
};

// A report template: the page, the datasets it reads (by name) and its bands.
// Held in memory for editing (the designer changes the members directly) and
// kept on disk as JSON (docs/report-templates.md).
class ReportTemplate {
public:
    static constexpr int kVersion = 1;
    static constexpr const char16_t *kExtension = u".rtpl";

    QString name; // base name, e.g. "bank"
    ReportPageSetup page;
    QStringList datasets;
    QList<ReportBand> bands;
    // The file it came from or was last saved to; pictures are found beside it.
    QString filePath;

    // Errors: MissingTemplateError for a file that is not there; AppError (with
    // the file's name) for one that cannot be read or is no template of ours.
    static ReportTemplate load(const QString &path);
    // Writes the file whole or not at all. Errors: AppError naming the file.
    void save(const QString &path);

    // A template from its JSON; `errors` receives every problem found (an
    // unknown band type, a newer version); a bad part is left out.
    static ReportTemplate fromJson(const QJsonObject &json, QStringList *errors = nullptr);
    QJsonObject toJson() const;

    // The bands of one type in template order; the first one or nullptr.
    QList<const ReportBand *> bandsOf(ReportBandType type) const;
    const ReportBand *band(ReportBandType type) const;
    // A full path for a picture named in the template.
    QString resolvePath(const QString &relative) const;
    // What keeps the template from printing, each naming its page, band or
    // item: a page size or band height not positive or beyond A0, margins
    // that leave no room, a picture missing, not a regular file, too large or
    // unreadable. checkPrintable() raises them all at once (AppError).
    QStringList printProblems() const;
    void checkPrintable() const;

    bool operator==(const ReportTemplate &) const = default;
};
