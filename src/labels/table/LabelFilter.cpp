#include "labels/table/LabelFilter.h"

namespace shelvix::labels {

QString labelFilter(const QString& storeCode, int labelFormat)
{
    QString quoted = storeCode;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    // Joined, not substituted: a store code holding "%1" stays what it is.
    return QStringLiteral("LocCode='") + quoted + QStringLiteral("' And Format=") +
           QString::number(labelFormat);
}

} // namespace shelvix::labels
