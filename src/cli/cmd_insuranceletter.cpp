// The cover letter of "payroll-cli insurance --letter-pdf", drawn by payroll-cli-full.

#include "clireport.h"
#include "command.h"
#include "coverletterpdf.h"
#include "data/tdm.h"
#include "insurance/coverletter.h"
#include "report/report.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Loads the letter template once, when an instance is built, so each print only swaps in a
// dataset, exports the PDF and then reports overflows. The registration at the end supplies a
// factory that makes a fresh instance per call.
class LetterPdf final : public CoverLetterPdf {
public:
    LetterPdf() { letter.loadTemplate(cover_letter_template(DM())); }

    void print(const InsuranceList &list, const QString &site, const QString &pdf) override
    {
        letter.setDataset(cover_letter_dataset(DM(), list, site));
        letter.exportPdf(pdf);
        warnOverflows(letter);
    }

private:
    Report letter;
};

const CoverLetterPdf::Registration letterPdf([] { return std::make_unique<LetterPdf>(); });

} // namespace
