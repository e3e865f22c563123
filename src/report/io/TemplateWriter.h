#pragma once

#include "report/model/ReportLayout.h"

#include <QByteArray>
#include <QString>

namespace shelvix::report {

// Writes a report layout as a template file (see TemplateFormat).
namespace TemplateWriter {

QByteArray toText(const ReportLayout& layout);
// Writes through a temporary file that replaces the target only when complete; throws
// WriteError ("Unable to write to ...") when the file cannot be written.
void write(const ReportLayout& layout, const QString& fileName);

} // namespace TemplateWriter

} // namespace shelvix::report
