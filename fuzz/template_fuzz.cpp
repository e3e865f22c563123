// A report template as another program may have written it: a template that reads is written
// and read again, and gives the same layout.
#include "AppError.h"
#include "FuzzSupport.h"
#include "TemplateReader.h"
#include "TemplateWriter.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    ReportLayout layout;
    try {
        layout = TemplateReader::parse(text, QStringLiteral("fuzz.rtm"));
    } catch (const AppError&) {
        return 0;
    }
    const QByteArray written = TemplateWriter::toText(layout);
    try {
        FuzzSupport::require(TemplateReader::parse(written, QStringLiteral("again.rtm")) == layout,
                             "a template written reads back as the same layout");
    } catch (const AppError&) {
        FuzzSupport::broken("a template written reads again");
    }
    return 0;
}
