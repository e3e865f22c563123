/*
 * Turns a CSV job into a program folder. It writes ini files naming store 0001 and the template
 * path, the default templates under Reports/Misc, and a fresh Labels/Shelvix.DB table. The table
 * holds one label row per CSV row, each for store 0001, format 1 and quantity 1, the slice
 * PreviewBench opens.
 */
#include "LabelFolder.h"

#include "CsvDataSource.h"
#include "labels/table/LabelTable.h"
#include "labels/table/LabelTableLayout.h"
#include "platform/ini/IniFile.h"
#include "report/builtin/DefaultTemplates.h"

#include <QDir>
#include <QFile>

namespace shelvix::bench {

void createLabelFolder(const QString& csv, const QString& folder)
{
    // An absolute path, so the template path written into Handix.ini does not depend on the
    // current folder.
    const QString root = QDir(folder).absolutePath() + QLatin1Char('/');
    QDir().mkpath(root + QStringLiteral("Labels"));
    platform::IniFile(root + QStringLiteral("Register.ini"))
        .writeString(QStringLiteral("STORE"), QStringLiteral("DEFAULT_STORE"),
                     QStringLiteral("0001"));
    platform::IniFile general(root + QStringLiteral("Handix.ini"));
    general.writeString(QStringLiteral("GENERAL"), QStringLiteral("TEMPLATE_FILE_PATH"),
                        root + QStringLiteral("Labels"));
    general.writeInteger(QStringLiteral("GENERAL"), QStringLiteral("DEFAULT_LABEL"), 0);
    report::DefaultTemplates::write(root + QStringLiteral("Reports/Misc"));

    const QString table = root + QStringLiteral("Labels/Shelvix.DB");
    // Any existing table is removed, so a rerun starts empty rather than adding rows.
    QFile::remove(table);
    labels::LabelTableLayout::create(table);
    labels::LabelTable labels;
    labels.setDatabaseName(root + QStringLiteral("Labels/"));
    labels.setTableName(QStringLiteral("Shelvix.DB"));
    labels.open();
    // Field pointer by name, used as the key of each value in a row.
    auto field = [&](const char* name) { return &labels.fieldByName(QLatin1String(name)); };

    CsvDataSource source(csv);
    const QList<report::DataField> fields = source.fields();
    auto column = [&](const char* name) {
        for (int i = 0; i < fields.size(); ++i)
            if (fields[i].name == QLatin1String(name))
                return i;
        return -1;
    };
    const int name = column("NAME"), code = column("SCANCODE"), unit = column("UNIT"),
              dollars = column("PRICE_DOLLOR"), cents = column("PRICE_CENT"),
              norm = column("NORM_LEVEL"), order = column("ORDER_QTY");
    std::vector<std::vector<std::pair<labels::LabelField*, QVariant>>> rows;
    for (source.first(); !source.eof(); source.next()) {
        // The two texts are joined before parsing, so dollars "12" and cents ".50" give 12.5.
        const double price = (source.fieldText(dollars) + source.fieldText(cents)).toDouble();
        rows.push_back({
            {field("SCANCODE"), source.fieldText(code)},
            {field("NAME"), source.fieldText(name)},
            {field("UNIT"), source.fieldText(unit)},
            {field("PRICE"), price},
            {field("LOCCODE"), QStringLiteral("0001")},
            {field("FORMAT"), QStringLiteral("1")},
            {field("QTY"), 1.0},
            {field("NORM_LEVEL"), source.fieldText(norm).toDouble()},
            {field("ORDER_QTY"), source.fieldText(order).toDouble()},
            {field("BARCODE"), source.fieldText(code)},
        });
        // Rows are appended in batches of 5000, so memory stays bounded for large files.
        if (rows.size() == 5000) {
            labels.appendRows(rows);
            rows.clear();
        }
    }
    // The last partial batch, which may be empty.
    labels.appendRows(rows);
    labels.close();
}

} // namespace shelvix::bench
