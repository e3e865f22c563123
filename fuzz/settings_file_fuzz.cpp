// A settings file as another tool may have written it: read keys and sections, write one key,
// then every other line must be there byte for byte and the value must read back.
#include "FuzzSupport.h"
#include "platform/errors/AppError.h"
#include "platform/errors/StrictInteger.h"
#include "platform/ini/IniFile.h"

#include <algorithm>
#include <cstdint>

using namespace shelvix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray before(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = fuzz::FuzzSupport::scratchPath("Handix.ini");
    fuzz::FuzzSupport::writeFile(path, before);
    platform::IniFile ini(path);
    (void)ini.readString(QStringLiteral("GENERAL"), QStringLiteral("TEMPLATE_FILE_PATH"), {});
    (void)ini.readInteger(QStringLiteral("GENERAL"), QStringLiteral("DEFAULT_LABEL"), 0);
    (void)ini.readSection(QStringLiteral("LABEL_FORMAT"));
    try {
        // Report.ini's template count goes through the strict conversion.
        (void)platform::toIntegerStrict(ini.readString(
            QStringLiteral("GENERAL"), QStringLiteral("REPORT_COUNT"), QStringLiteral("0")));
    } catch (const platform::AppError&) {
    }
    try {
        ini.writeInteger(QStringLiteral("GENERAL"), QStringLiteral("DEFAULT_LABEL"), 3);
    } catch (const platform::AppError&) {
        fuzz::FuzzSupport::broken("a writable settings file takes the write");
    }
    fuzz::FuzzSupport::require(
        ini.readInteger(QStringLiteral("GENERAL"), QStringLiteral("DEFAULT_LABEL"), -1) == 3,
        "the written value reads back");

    // Outside one window the new file is the old one byte for byte; the window spans at most
    // the one old line that held the key, and at most the key's line, its section's header and
    // a line break that ends an old last line.
    const QByteArray after = fuzz::FuzzSupport::readFile(path);
    const bool bom = before.startsWith("\xEF\xBB\xBF");
    fuzz::FuzzSupport::require(after.startsWith("\xEF\xBB\xBF") == bom,
                               "the byte-order mark stays");
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype head = 0;
    while (head < shorter && before[head] == after[head])
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    const QByteArray removed = before.mid(head, before.size() - head - tail);
    const QByteArray added = after.mid(head, after.size() - head - tail);
    fuzz::FuzzSupport::require(removed.count('\n') <= 1, "at most one old line changes");
    fuzz::FuzzSupport::require(added.count('\n') <= 3, "at most two lines are new");
    return 0;
}
