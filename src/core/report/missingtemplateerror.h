#pragma once

#include "base/apperror.h"

// A template file that is not there. The message names it, so that an empty
// report is never taken for empty data; the designer catches it and starts an
// empty report that saves under that name.
class MissingTemplateError : public AppError {
public:
    MissingTemplateError(const QString &message, const QString &path) : AppError(message), m_path(path) {}
    const QString &path() const { return m_path; }

private:
    QString m_path;
};
