#pragma once

#include "report/reportitem.h"

#include <QList>
#include <QString>

// Where a band prints. Group headers nest in the order they stand in the
// template; group footers close them innermost first.
enum class ReportBandType { ReportTitle, PageHeader, GroupHeader, MasterData, GroupFooter, ReportSummary, PageFooter };

// A horizontal strip of a report with a fixed height, printed once, per page,
// per group or per dataset row.
struct ReportBand {
    ReportBandType type = ReportBandType::MasterData;
    QString name;
    double height = 10;        // mm
    QString dataset;           // master data: the dataset whose rows it prints
    QString condition;         // group header: the expression whose change starts a group
    bool startNewPage = false; // group header: every group after the first on a new page
    QList<ReportItem> items;

    bool operator==(const ReportBand &) const = default;
};
