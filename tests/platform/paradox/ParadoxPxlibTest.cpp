// Cross-checks with an independent reader and writer of the format (pxlib).
#include "ParadoxTestTable.h"

#include <QDate>
#include <QTemporaryDir>
#include <QTime>
#include <gtest/gtest.h>

extern "C" {
#include <paradox.h>
}

namespace shelvix::platform {

using namespace ParadoxTestTable;

namespace {

// Owns one pxlib document for the length of a scope, so an early ASSERT return still closes and
// frees it.
struct PxDoc
{
    PxDoc() { doc = PX_new(); }
    // Closes before deleting, because the close still works on the document.
    ~PxDoc()
    {
        PX_close(doc);
        PX_delete(doc);
    }
    pxdoc_t* doc;
};

// Tables written by ParadoxTable must come back from pxlib with the same field names, row count
// and values, in the order they were appended.
TEST(ParadoxPxlib, ReadsWhatWeWrite)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.DB"));
    ParadoxTable::create(path, fields(), 1252, 4096);
    {
        ParadoxTable table(path);
        for (int i = 0; i < 30; ++i)
            table.append(record(table, QStringLiteral("name %1").arg(i), i * 1.25 - 3,
                                QStringLiteral("note ") + QString(QChar(u'a' + i % 26))));
    }
    PX_boot();
    PxDoc px;
    ASSERT_GE(PX_open_file(px.doc, path.toLocal8Bit().constData()), 0);
    ASSERT_EQ(PX_get_num_fields(px.doc), 3);
    EXPECT_STREQ(PX_get_field(px.doc, 0)->px_fname, "NAME");
    EXPECT_STREQ(PX_get_field(px.doc, 2)->px_fname, "NOTE");
    ASSERT_EQ(PX_get_num_records(px.doc), 30);
    for (int i = 0; i < 30; ++i) {
        pxval_t** values = PX_retrieve_record(px.doc, i);
        ASSERT_NE(values, nullptr);
        EXPECT_EQ(QString::fromLatin1(values[0]->value.str.val), QStringLiteral("name %1").arg(i));
        // Exact equality holds because each i * 1.25 - 3 is a multiple of a quarter, which a
        // double holds exactly (i = 5 gives 3.25).
        EXPECT_EQ(values[1]->value.dval, i * 1.25 - 3);
        EXPECT_EQ(QString::fromLatin1(values[2]->value.str.val),
                  QStringLiteral("note ") + QString(QChar(u'a' + i % 26)));
        // pxlib allocates each value, and each Alpha value's string, with the document's
        // allocator, so they go back through doc->free: the string first, then the value, then the
        // array.
        for (int f = 0; f < 3; ++f) {
            if (values[f]->type == pxfAlpha && values[f]->value.str.val)
                px.doc->free(px.doc, values[f]->value.str.val);
            px.doc->free(px.doc, values[f]);
        }
        px.doc->free(px.doc, values);
    }
}

// Each common field type, written by pxlib, must be read back by ParadoxValue with the value pxlib
// was given.
TEST(ParadoxPxlib, WeReadWhatItWritesInEveryCommonType)
{
    QTemporaryDir dir;
    const QByteArray path = dir.filePath(QStringLiteral("other.DB")).toLocal8Bit();
    PX_boot();
    {
        PxDoc px;
        pxfield_t* f =
            static_cast<pxfield_t*>(px.doc->malloc(px.doc, 9 * sizeof(pxfield_t), "fields"));
        const struct
        {
            const char* name;
            char type;
            int size;
        } defs[] = {
            {"ALPHA", pxfAlpha, 15}, {"NUMBER", pxfNumber, 8}, {"MONEY", pxfCurrency, 8},
            {"SHORT", pxfShort, 2},  {"LONG", pxfLong, 4},     {"FLAG", pxfLogical, 1},
            {"DAY", pxfDate, 4},     {"CLOCK", pxfTime, 4},    {"COUNTER", pxfAutoInc, 4},
        };
        for (int i = 0; i < 9; ++i) {
            f[i].px_fname = static_cast<char*>(px.doc->malloc(px.doc, 16, "name"));
            std::strcpy(f[i].px_fname, defs[i].name);
            f[i].px_ftype = defs[i].type;
            f[i].px_flen = defs[i].size;
            f[i].px_fdc = 0;
        }
        ASSERT_GE(PX_create_file(px.doc, f, 9, path.constData(), pxfFileTypNonIndexDB), 0);
        // Each record is filled in field order; p advances by each field's declared size, so every
        // value lands at its field's offset.
        for (int r = 0; r < 300; ++r) {
            std::vector<char> data(size_t(PX_get_recordsize(px.doc)), 0);
            char* p = data.data();
            const QByteArray text = QByteArray("item ") + QByteArray::number(r);
            PX_put_data_alpha(px.doc, p, 15, const_cast<char*>(text.constData()));
            p += 15;
            PX_put_data_double(px.doc, p, 8, r * -0.5);
            p += 8;
            PX_put_data_double(px.doc, p, 8, r * 100.25);
            p += 8;
            // r - 150 runs from -150 to 149, so negative and positive shorts are both checked.
            PX_put_data_short(px.doc, p, 2, short(r - 150));
            p += 2;
            PX_put_data_long(px.doc, p, 4, r * 100000 - 7);
            p += 4;
            PX_put_data_byte(px.doc, p, 1, char(r % 2 ? 1 : 0));
            p += 1;
            PX_put_data_long(px.doc, p, 4, 730000 + r); // days since 1 Jan 0001
            p += 4;
            PX_put_data_long(px.doc, p, 4, r * 1000); // milliseconds since midnight
            p += 4;
            // The counter is written explicitly as r + 1 and is expected back unchanged.
            PX_put_data_long(px.doc, p, 4, r + 1);
            ASSERT_GE(PX_put_record(px.doc, data.data()), 0);
        }
    }
    ParadoxTable table(QString::fromLocal8Bit(path));
    ASSERT_EQ(table.fields().size(), 9u);
    EXPECT_EQ(table.fields()[6].name, QStringLiteral("DAY"));
    // Rows are expected in the order pxlib wrote them; r counts them as scan visits each.
    int r = 0;
    table.scan([&](ParadoxRowLocation, const char* record) {
        const QByteArrayView bytes(record, table.recordSize());
        auto value = [&](int i) {
            return ParadoxValue::read(table.fields()[size_t(i)], bytes, table.codec());
        };
        EXPECT_EQ(value(0).toString(), QStringLiteral("item %1").arg(r));
        EXPECT_EQ(value(1).toDouble(), r * -0.5);
        // r * 100.25 is a multiple of a quarter and below 30000, so it is exact in a double and
        // can be compared with ==.
        EXPECT_EQ(value(2).toDouble(), r * 100.25);
        EXPECT_EQ(value(3).toLongLong(), r - 150);
        EXPECT_EQ(value(4).toLongLong(), r * 100000 - 7);
        EXPECT_EQ(value(5).toBool(), r % 2 == 1);
        // A stored day value d is expected as Julian day 1721425 + d; for r = 0 that is 730000,
        // giving Julian day 2451425.
        EXPECT_EQ(value(6).toDate(), QDate::fromJulianDay(1721425 + 730000 + r));
        EXPECT_EQ(value(7).toTime(), QTime::fromMSecsSinceStartOfDay(r * 1000));
        EXPECT_EQ(value(8).toLongLong(), r + 1);
        ++r;
    });
    EXPECT_EQ(r, 300);
}

} // namespace

} // namespace shelvix::platform
