#include "DefaultTemplates.h"

#include "AppError.h"
#include "BuiltInLabelLayout.h"
#include "TemplateWriter.h"

#include <QDir>

namespace DefaultTemplates {

QString documentName(int labelFormat)
{
    return QStringLiteral("Re-Print Shelf Label %1").arg(labelFormat, 2, 10, QLatin1Char('0'));
}

void write(const QString& folder)
{
    if (!QDir().mkpath(folder))
        throw WriteError::unableToWrite(folder);
    const ReportLayout layout = BuiltInLabelLayout::create();
    for (int format = 1; format <= 5; ++format)
        TemplateWriter::write(layout,
                              QDir(folder).filePath(documentName(format) + QStringLiteral(".rtm")));
}

} // namespace DefaultTemplates
