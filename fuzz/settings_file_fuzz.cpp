// A settings file as another tool may have written it: read keys and sections, write one key,
// then every other line must be there byte for byte and the value must read back.
#include "AppError.h"
#include "FuzzSupport.h"
#include "IniFile.h"
#include "StrictInteger.h"

#include <cstdint>

namespace {

struct Line
{
    QByteArray text;
    QByteArray end; // "\r\n", "\n" or "" for a last line without a break
};

QList<Line> lines(const QByteArray& bytes)
{
    QList<Line> list;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype lf = bytes.indexOf('\n', start);
        if (lf < 0) {
            list.append({bytes.mid(start), {}});
            break;
        }
        const bool crlf = lf > start && bytes.at(lf - 1) == '\r';
        list.append({bytes.mid(start, (crlf ? lf - 1 : lf) - start), crlf ? "\r\n" : "\n"});
        start = lf + 1;
    }
    return list;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray before(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = FuzzSupport::scratchPath("Handix.ini");
    FuzzSupport::writeFile(path, before);
    IniFile ini(path);
    (void)ini.readString(QStringLiteral("GENERAL"), QStringLiteral("TEMPLATE_FILE_PATH"), {});
    (void)ini.readInteger(QStringLiteral("GENERAL"), QStringLiteral("DEFAULT_LABEL"), 0);
    (void)ini.readSection(QStringLiteral("LABEL_FORMAT"));
    try {
        // Report.ini's template count goes through the strict conversion.
        (void)toIntegerStrict(ini.readString(QStringLiteral("GENERAL"), QStringLiteral("REPORT_COUNT"),
                                             QStringLiteral("0")));
    } catch (const AppError&) {
    }
    try {
        ini.writeInteger(QStringLiteral("GENERAL"), QStringLiteral("DEFAULT_LABEL"), 3);
    } catch (const AppError&) {
        FuzzSupport::broken("a writable settings file takes the write");
    }
    FuzzSupport::require(ini.readInteger(QStringLiteral("GENERAL"), QStringLiteral("DEFAULT_LABEL"),
                                         -1) == 3,
                         "the written value reads back");

    // Every line of the old file is in the new one, in order and byte for byte, but the one that
    // held the key; at most the key's line and its section's header are new, and only the line
    // before a new one may have gained a line break.
    const QByteArray after = FuzzSupport::readFile(path);
    const bool bom = before.startsWith("\xEF\xBB\xBF");
    FuzzSupport::require(after.startsWith("\xEF\xBB\xBF") == bom, "the byte-order mark stays");
    const QList<Line> old = lines(before);
    const QList<Line> now = lines(after);
    qsizetype head = 0;
    while (head < old.size() && head < now.size() && old[head].text == now[head].text &&
           (old[head].end == now[head].end || (head == old.size() - 1 && old[head].end.isEmpty())))
        ++head;
    qsizetype tail = 0;
    while (tail < old.size() - head && tail < now.size() - head &&
           old[old.size() - 1 - tail].text == now[now.size() - 1 - tail].text &&
           old[old.size() - 1 - tail].end == now[now.size() - 1 - tail].end)
        ++tail;
    FuzzSupport::require(old.size() - head - tail <= 1, "at most one old line changes");
    FuzzSupport::require(now.size() - head - tail <= 2, "at most two lines are new");
    return 0;
}
