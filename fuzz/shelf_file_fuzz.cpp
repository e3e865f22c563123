// Shelf.TXT as another tool may have written it: every line splits into fields trimmed of blanks
// and control characters and within their columns, and a request written as a line parses back
// the same.
#include "FuzzSupport.h"
#include "labels/shelf/ShelfFile.h"
#include "platform/paradox/ParadoxTextCodec.h"

#include <cstdint>

using namespace shelvix;

namespace {

// True when neither end char is a space or control char (code 32 or below). An empty field counts
// as trimmed.
bool trimmed(const QString& field)
{
    return field.isEmpty() || (field.front().unicode() > 32 && field.back().unicode() > 32);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Built once for the whole run and reused for every input.
    static const platform::ParadoxTextCodec codec(1252);
    const QString text =
        codec.decode(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    for (const QString& line : labels::ShelfFile::splitLines(text)) {
        // Whatever mix of CR and LF the input uses, no part of a line break may remain inside a
        // line.
        fuzz::FuzzSupport::require(!line.contains(QLatin1Char('\r')) &&
                                       !line.contains(QLatin1Char('\n')),
                                   "a line holds no line break");
        const labels::ShelfFile::Request r = labels::ShelfFile::parse(line);
        fuzz::FuzzSupport::require(r.store.size() <= 6 && r.format.size() <= 6 &&
                                       r.code.size() <= 20 && r.count.size() <= 6,
                                   "fields stay within their columns");
        fuzz::FuzzSupport::require(trimmed(r.store) && trimmed(r.format) && trimmed(r.code) &&
                                       trimmed(r.count),
                                   "fields are trimmed");
        bool ok = false;
        const int count = r.count.toInt(&ok);
        // Only lines whose count reads as an int, and whose store, format and code hold no inner
        // space, go on to the round trip. The other lines are checked only for width and trimming.
        if (!ok || r.store.contains(QLatin1Char(' ')) || r.format.contains(QLatin1Char(' ')) ||
            r.code.contains(QLatin1Char(' ')))
            continue;
        const labels::ShelfFile::Request again =
            labels::ShelfFile::parse(labels::ShelfFile::line(r.store, r.format, r.code, count));
        // The count is compared as a number, so a count read as "007" passes when it comes back as
        // "7".
        fuzz::FuzzSupport::require(again.store == r.store && again.format == r.format &&
                                       again.code == r.code && again.count.toInt() == count,
                                   "line() then parse() gives the request back");
    }
    return 0;
}
