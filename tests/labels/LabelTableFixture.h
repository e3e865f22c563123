#pragma once

#include "labels/table/LabelFilter.h"
#include "labels/table/LabelTable.h"
#include "labels/table/LabelTableLayout.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace shelvix::labels {

// A label table file in a temporary template folder, with rows written as another program would.
class LabelTableFixture : public ::testing::Test
{
protected:
    struct Label
    {
        QString scanCode;
        QString store;
        QString format;
        QVariant price = {};
    };

    QString folder() const { return dir.path() + u'/'; }
    QString path() const { return folder() + QStringLiteral("Shelvix.DB"); }

    void SetUp() override { LabelTableLayout::create(path()); }

    void addRows(const std::vector<Label>& labels)
    {
        LabelTable writer;
        writer.setDatabaseName(folder());
        writer.open();
        std::vector<std::vector<std::pair<LabelField*, QVariant>>> rows;
        for (const Label& l : labels) {
            rows.push_back({{&writer.fieldByName(QStringLiteral("SCANCODE")), l.scanCode},
                            {&writer.fieldByName(QStringLiteral("LOCCODE")), l.store},
                            {&writer.fieldByName(QStringLiteral("FORMAT")), l.format},
                            {&writer.fieldByName(QStringLiteral("PRICE")), l.price}});
        }
        writer.appendRows(rows);
    }

    // Opens the table as the main window does: folder, label filter, filtering on.
    void openFiltered(LabelTable& table, const QString& store, int format)
    {
        table.setDatabaseName(folder());
        table.setFilter(labelFilter(store, format));
        table.setFiltered(true);
        table.open();
    }

    static QStringList scanCodes(LabelTable& table)
    {
        QStringList codes;
        const int field = table.fieldByName(QStringLiteral("SCANCODE")).index();
        for (int row = 0; row < table.recordCount(); ++row)
            codes << table.rowValue(row, field).toString();
        return codes;
    }

    // Every row of the file, whatever its store or format.
    QStringList allScanCodes()
    {
        LabelTable all;
        all.setDatabaseName(folder());
        all.open();
        return scanCodes(all);
    }

    QTemporaryDir dir;
};

} // namespace shelvix::labels
