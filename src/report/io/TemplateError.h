#pragma once

#include "platform/errors/AppError.h"

namespace shelvix::report {

// A template file that cannot be read: names the file, the line and what is wrong.
class TemplateError : public platform::AppError
{
public:
    TemplateError(const QString& fileName, int line, const QString& problem);

    QString fileName() const { return m_fileName; }
    int line() const { return m_line; }
    QString problem() const { return m_problem; }
    QString kind() const override { return QStringLiteral("Template error"); }

private:
    QString m_fileName;
    int m_line;
    QString m_problem;
};

} // namespace shelvix::report
