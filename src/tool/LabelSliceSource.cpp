#include "LabelSliceSource.h"

#include "AppError.h"

namespace LabelSliceSource {

// The label table reader is not part of this build yet: the command stops with a clear error
// after checking everything else. Once the label table is in, this opens the table filtered by
// the label filter, as the print dialog's pipeline sees it.
std::unique_ptr<ReportDataSource> open(const QString& labelTablePath, const QString&, int)
{
    throw AppError(QStringLiteral("Reading the label table %1 is not available in this build")
                       .arg(labelTablePath));
}

} // namespace LabelSliceSource
