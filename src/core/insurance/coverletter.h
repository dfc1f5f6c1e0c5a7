#pragma once

#include "report/reportdataset.h"

#include <QString>
#include <memory>

class InsuranceList;
struct InsuranceSettings;
class TDM;
struct SiteRow;

// The insurance cover letter's dataset "frxDBDataset1": one row under the
// fourteen aliases the letter's template reads, from the header record of the
// pair just written and the workshop's row of `site` (its names as stored
// there, not the Iran System text of the header).

// The columns and aliases of the letter's row, in order.
QList<ReportField> cover_letter_fields();

// From the header file `headerPath` (dskkar00.dbf). Errors: AppError (a header
// without one of the fields read, a file that cannot be opened).
std::shared_ptr<MemoryDataset> cover_letter_dataset(const QString &headerPath, const SiteRow &site, int male_num,
                                                    int female_num);

// After `list.generate` returned true: the header it wrote and the workshop of
// `siteCode`. Errors: AppError when the list has written nothing in its last
// run (a failed run after a successful one prints no letter).
std::shared_ptr<MemoryDataset> cover_letter_dataset(TDM &dm, const InsuranceList &list, const QString &siteCode);

// The letter of the pair already in `folder` (read back as the viewer reads it:
// the header's figures, the men and women by the employee file's decoded sex)
// for the workshop and month of `settings`. A pair of another workshop, month
// or list number is refused with a message naming what differs, so that no
// letter goes out with another list's figures. Errors: AppError.
std::shared_ptr<MemoryDataset> cover_letter_of_existing_pair(TDM &dm, const QString &folder,
                                                             const InsuranceSettings &settings);

// The fixed sample row the designer shows before any letter was printed.
std::shared_ptr<MemoryDataset> cover_letter_sample();

// The letter's template in the reports folder: "bime_letter".
QString cover_letter_template(TDM &dm);
