// Writes the seed tables of the Paradox fuzz target: tables of every field type in each table
// version and block size, made with our writer, and one made by pxlib (another writer of the
// format); and the regression seeds, timestamps that are no date. Run by scripts/fuzz --seeds;
// the tables are kept in fuzz/corpus/paradox_table and fuzz/regressions/paradox_table.
//   make_paradox_seeds CORPUS REGRESSIONS
#include "platform/paradox/ParadoxTable.h"
#include "platform/paradox/ParadoxValue.h"

#include <QDir>
#include <QFile>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#ifdef SHELVIX_SEEDS_PXLIB
extern "C" {
#include <paradox.h>

using namespace shelvix;
}
#endif

namespace {

// Only the low size bytes of the 64-bit value are written, last byte first. For example, size 2
// and value -1 flip bit 15 of all ones, giving 0x7F 0xFF, while value 0 gives 0x80 0x00.
void putInteger(char* at, int size, qint64 value)
{
    // Big-endian with the sign bit flipped, as Paradox keeps integers.
    quint64 bits = quint64(value) ^ (quint64(1) << (size * 8 - 1));
    for (int i = size - 1; i >= 0; --i) {
        at[i] = char(bits & 0xFF);
        bits >>= 8;
    }
}

// row() reaches these fields by position (f[0] to f[16]), so reordering or inserting an entry here
// shifts which bytes row() writes.
std::vector<platform::ParadoxHeader::NewField> everyType()
{
    using T = platform::ParadoxFieldType;
    return {{QStringLiteral("ALPHA"), T::Alpha, 12},
            {QStringLiteral("DAY"), T::Date, 4},
            {QStringLiteral("SHORT"), T::Short, 2},
            {QStringLiteral("LONG"), T::Long, 4},
            {QStringLiteral("MONEY"), T::Currency, 8},
            {QStringLiteral("NUMBER"), T::Number, 8},
            {QStringLiteral("FLAG"), T::Logical, 1},
            {QStringLiteral("MEMO"), T::Memo, 20},
            {QStringLiteral("BLOB"), T::Blob, 12},
            {QStringLiteral("FMEMO"), T::FormattedMemo, 12},
            {QStringLiteral("OLE"), T::Ole, 12},
            {QStringLiteral("PICTURE"), T::Graphic, 12},
            {QStringLiteral("CLOCK"), T::Time, 4},
            {QStringLiteral("STAMP"), T::Timestamp, 8},
            {QStringLiteral("COUNTER"), T::AutoIncrement, 4},
            {QStringLiteral("AMOUNT"), T::Bcd, 17},
            {QStringLiteral("RAW"), T::Bytes, 5}};
}

// The record starts as the table's empty record, so the fields row() never sets (f[8] to f[11])
// keep those bytes. Each value depends on n, so the nine rows of a table differ.
QByteArray row(const platform::ParadoxTable& table, int n)
{
    QByteArray bytes = table.emptyRecord();
    char* r = bytes.data();
    const auto& f = table.fields();
    platform::ParadoxValue::writeAlpha(f[0], r, QStringLiteral("Café %1").arg(n), table.codec());
    putInteger(r + f[1].offset, 4, 739000 + n);
    putInteger(r + f[2].offset, 2, -n);
    putInteger(r + f[3].offset, 4, n * 100003);
    platform::ParadoxValue::writeNumber(r + f[4].offset, n * 1.25);
    platform::ParadoxValue::writeNumber(r + f[5].offset, -n / 3.0);
    // The low bit follows n % 2, so the rows alternate between the two logical bytes 0x80 and
    // 0x81.
    r[f[6].offset] = char(0x80 | (n % 2));
    // The text goes in as a 10-byte alpha at the memo's offset, which fills only the first 10 of
    // the memo's 20 bytes.
    platform::ParadoxValue::writeAlpha(
        platform::ParadoxField{QString(), platform::ParadoxFieldType::Alpha, 10, f[7].offset}, r,
        QStringLiteral("memo %1").arg(n), table.codec());
    putInteger(r + f[12].offset, 4, n * 61000);
    platform::ParadoxValue::writeNumber(r + f[13].offset, 63900000000000.0 + n * 1000.0);
    putInteger(r + f[14].offset, 4, n + 1);
    r[f[15].offset] = char(0x82); // positive, two decimals
    // This writes byte 16 of the 17-byte field, for example 0x35 for n = 3.
    r[f[15].offset + 16] = char(0x10 * (n % 10) + 5);
    // The five fixed bytes fill the 5-byte RAW field whole.
    std::memcpy(r + f[16].offset, "\x01\x02\x03\x04\x05", 5);
    return bytes;
}

#ifdef SHELVIX_SEEDS_PXLIB
// The put calls hard-code record offsets 15, 23 and 25, which follow from the sizes 15, 8 and 2 in
// defs; changing a size there means changing those offsets too. If creation fails, no rows are
// written.
void pxlibTable(const QByteArray& path)
{
    PX_boot();
    pxdoc_t* doc = PX_new();
    pxfield_t* f = static_cast<pxfield_t*>(doc->malloc(doc, 4 * sizeof(pxfield_t), "fields"));
    const struct
    {
        const char* name;
        char type;
        int size;
    } defs[] = {{"NAME", pxfAlpha, 15},
                {"PRICE", pxfNumber, 8},
                {"COUNT", pxfShort, 2},
                {"DAY", pxfDate, 4}};
    for (int i = 0; i < 4; ++i) {
        f[i].px_fname = static_cast<char*>(doc->malloc(doc, 16, "name"));
        std::strcpy(f[i].px_fname, defs[i].name);
        f[i].px_ftype = defs[i].type;
        f[i].px_flen = defs[i].size;
        f[i].px_fdc = 0;
    }
    if (PX_create_file(doc, f, 4, path.constData(), pxfFileTypNonIndexDB) < 0)
        return;
    for (int r = 0; r < 12; ++r) {
        std::vector<char> data(size_t(PX_get_recordsize(doc)), 0);
        const QByteArray text = QByteArray("item ") + QByteArray::number(r);
        PX_put_data_alpha(doc, data.data(), 15, const_cast<char*>(text.constData()));
        PX_put_data_double(doc, data.data() + 15, 8, r * 1.5);
        PX_put_data_short(doc, data.data() + 23, 2, short(r - 5));
        PX_put_data_long(doc, data.data() + 25, 4, 739000 + r);
        PX_put_record(doc, data.data());
    }
    PX_close(doc);
    PX_delete(doc);
}
#endif

} // namespace

// Both output folders are made with any missing parents before anything is written.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_paradox_seeds CORPUS REGRESSIONS\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString regressions = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(folder);
    QDir().mkpath(regressions);
    // A timestamp of NaN, of 1e300 and of minus infinity: no date, read as no value.
    for (const auto& [name, ms] :
         {std::pair{"timestamp-nan", std::nan("")}, std::pair{"timestamp-huge", 1e300},
          std::pair{"timestamp-minus-infinity", -double(INFINITY)}}) {
        const QString path = QStringLiteral("%1/%2.DB").arg(regressions, QLatin1String(name));
        QFile::remove(path);
        // Each regression table has a single 8-byte timestamp field, so writing the number at the
        // start of the record fills that field.
        platform::ParadoxTable::create(
            path, {{QStringLiteral("STAMP"), platform::ParadoxFieldType::Timestamp, 8}}, 1252,
            1024);
        platform::ParadoxTable table(path);
        QByteArray bytes = table.emptyRecord();
        platform::ParadoxValue::writeNumber(bytes.data(), ms);
        table.append(bytes);
    }
    // Five versions times three block sizes give 15 tables of nine rows each, named like
    // every-type-v4-b2048.DB.
    for (const int version : {3, 4, 5, 7, 12}) {
        for (const int blockSize : {1024, 2048, 4096}) {
            const QString path =
                QStringLiteral("%1/every-type-v%2-b%3.DB").arg(folder).arg(version).arg(blockSize);
            // Removing first means each run writes its tables from scratch.
            QFile::remove(path);
            platform::ParadoxTable::create(path, everyType(), 1252, blockSize, version);
            platform::ParadoxTable table(path);
            for (int n = 0; n < 9; ++n)
                table.append(row(table, n));
        }
    }
#ifdef SHELVIX_SEEDS_PXLIB
    const QString pxlibPath = folder + QStringLiteral("/pxlib-written.DB");
    QFile::remove(pxlibPath);
    // pxlib's C API takes the path as 8-bit bytes, so the path is encoded with QFile's file-name
    // encoding.
    pxlibTable(QFile::encodeName(pxlibPath));
#endif
    return 0;
}
