#pragma once

#include "report/reportdataset.h"
#include "report/reportdocument.h"

#include <QList>
#include <memory>

// The layout pass: stacks the bands of a template onto pages for the bound
// datasets and works out every text. Band heights are fixed, so page breaks do
// not depend on the device; when a text prints the total page count, a first
// pass counts the pages and a second one fills them.
class ReportLayout {
public:
    ReportLayout(std::shared_ptr<const ReportTemplate> reportTemplate,
                 QList<std::shared_ptr<const ReportDataset>> datasets);
    ~ReportLayout();

    // Errors: AppError for a dataset the template names but nobody bound, a
    // field that no dataset has, an expression that does not parse, a text
    // used as a number.
    ReportDocument run();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
