/*
 * Holds the factory that constructing a Registration sets, the last one winning, and that open()
 * calls; with none set, open() throws AppError.
 */
#include "coverletterpdf.h"

#include "base/apperror.h"

using namespace Qt::Literals::StringLiterals;

namespace {
CoverLetterPdf::Factory &factory()
{
    static CoverLetterPdf::Factory f;
    return f;
}
} // namespace

CoverLetterPdf::Registration::Registration(Factory f)
{
    factory() = std::move(f);
}

std::unique_ptr<CoverLetterPdf> CoverLetterPdf::open()
{
    if (!factory())
        throw AppError(u"اين برنامه نامه را چاپ نمي کند ؛ payroll-cli را اجرا کنيد"_s);
    return factory()();
}
