/*
 * Writes the built-in label layout out as five default label templates, each file named by
 * documentName().
 */
#include "report/builtin/DefaultTemplates.h"

#include "platform/errors/AppError.h"
#include "report/builtin/BuiltInLabelLayout.h"
#include "report/io/TemplateWriter.h"

#include <QDir>

namespace shelvix::report {

namespace DefaultTemplates {

QString documentName(int labelFormat)
{
    // Field width 2 padded with '0': format 1 gives "Re-Print Shelf Label 01", while 12 stays
    // "12".
    return QStringLiteral("Re-Print Shelf Label %1").arg(labelFormat, 2, 10, QLatin1Char('0'));
}

void write(const QString& folder)
{
    if (!QDir().mkpath(folder))
        throw platform::WriteError::unableToWrite(folder);
    // The layout is built once and written unchanged to each of the five files.
    const ReportLayout layout = BuiltInLabelLayout::create();
    for (int format = 1; format <= 5; ++format)
        TemplateWriter::write(layout,
                              QDir(folder).filePath(documentName(format) + QStringLiteral(".rtm")));
}

} // namespace DefaultTemplates

} // namespace shelvix::report
