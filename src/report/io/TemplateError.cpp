/*
 * Builds the message from the file, line and problem, and keeps the three parts so callers can
 * read them separately. A line of 0 or less leaves the line out of the message.
 */
#include "report/io/TemplateError.h"

namespace shelvix::report {

namespace {

QString describe(const QString& fileName, int line, const QString& problem)
{
    if (line <= 0)
        return QStringLiteral("Invalid report template %1: %2").arg(fileName, problem);
    return QStringLiteral("Invalid report template %1, line %2: %3")
        .arg(fileName, QString::number(line), problem);
}

} // namespace

TemplateError::TemplateError(const QString& fileName, int line, const QString& problem)
    : platform::AppError(describe(fileName, line, problem)), m_fileName(fileName), m_line(line),
      m_problem(problem)
{
}

} // namespace shelvix::report
