/*
 * Builds a filter text that matches one store code and one label format, doubling each single
 * quote inside the code.
 */
#include "LabelFilter.h"

QString labelFilter(const QString& storeCode, int labelFormat)
{
    QString quoted = storeCode;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QStringLiteral("LocCode='%1' And Format=%2").arg(quoted).arg(labelFormat);
}
