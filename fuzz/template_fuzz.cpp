// A report template as another program may have written it: a template that reads is written
// and read again, and gives the same layout.
#include "FuzzSupport.h"
#include "platform/errors/AppError.h"
#include "report/io/TemplateReader.h"
#include "report/io/TemplateWriter.h"

#include <cstdint>

using namespace shelvix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    report::ReportLayout layout;
    try {
        layout = report::TemplateReader::parse(text, QStringLiteral("fuzz.rtm"));
    } catch (const platform::AppError&) {
        return 0;
    }
    const QByteArray written = report::TemplateWriter::toText(layout);
    try {
        fuzz::FuzzSupport::require(
            report::TemplateReader::parse(written, QStringLiteral("again.rtm")) == layout,
            "a template written reads back as the same layout");
    } catch (const platform::AppError&) {
        fuzz::FuzzSupport::broken("a template written reads again");
    }
    return 0;
}
