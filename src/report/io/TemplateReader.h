#pragma once

#include "report/model/ReportLayout.h"

#include <QByteArray>
#include <QString>

namespace shelvix::report {

// Reads report template files (see TemplateFormat). Reading builds a new layout; callers assign
// it over their report only when it returns, so a bad file leaves the report as it was.
namespace TemplateReader {

// Throws FileNotFoundError ("File not found: " + name) for a missing file and TemplateError
// naming the file, the line and what is wrong for a bad one.
ReportLayout read(const QString& fileName);
ReportLayout parse(const QByteArray& text, const QString& fileName);

} // namespace TemplateReader

} // namespace shelvix::report
