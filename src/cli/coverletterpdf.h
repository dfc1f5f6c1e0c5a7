#pragma once

#include <QString>
#include <functional>
#include <memory>

class InsuranceList;

// The cover letter that "insurance --letter-pdf" prints once the pair is in
// place. Only payroll-cli-full draws it: payroll-cli hands such a run over
// before it starts, so the insurance command itself needs no report engine.
class CoverLetterPdf {
public:
    virtual ~CoverLetterPdf() = default;
    // Draws the letter of the run just made into the PDF file.
    virtual void print(const InsuranceList &list, const QString &site, const QString &pdf) = 0;

    // Loads the letter's template, so that a missing one is named before
    // anything is written. Throws AppError when this executable draws nothing.
    static std::unique_ptr<CoverLetterPdf> open();

    using Factory = std::function<std::unique_ptr<CoverLetterPdf>()>;
    struct Registration {
        explicit Registration(Factory factory);
    };
};
