#pragma once

#include "report/model/ColumnSetup.h"
#include "report/model/PageSetup.h"
#include "report/model/ReportLayout.h"

#include <QString>

namespace shelvix::report {

// One kind of label sheet from the sheet catalogue: the paper, where the first label sits, how
// many labels it holds across and down, their size and the gaps between them.
struct LabelSheet
{
    QString name;
    QString paperName = QStringLiteral("A4"); // "Custom" for a size of its own
    int paperSizeCode = 9;
    Micrometres paperWidth = 210000; // as in portrait
    Micrometres paperHeight = 297000;
    Orientation orientation = Orientation::Portrait;
    Micrometres marginTop = 0;  // paper's top edge to the first row's top edge
    Micrometres marginLeft = 0; // paper's left edge to the first column's left edge
    int columns = 1;
    int rows = 1;
    Micrometres labelWidth = 0;
    Micrometres labelHeight = 0;
    Micrometres gapAcross = 0; // between two labels of a row
    Micrometres gapDown = 0;   // between two rows

    Micrometres pitchAcross() const { return labelWidth + gapAcross; }
    Micrometres pitchDown() const { return labelHeight + gapDown; }
    int labelsPerSheet() const { return columns * rows; }

    // The paper and margins of the sheet. The bottom margin leaves room for exactly `rows` row
    // pitches (label height plus the gap below it, the last row's gap included), so the page
    // builder, which fits whole detail bands into the printable height, finds `rows` rows.
    PageSetup pageSetup(PageSetup base = {}) const
    {
        base.paperName = paperName;
        base.paperSizeCode = paperSizeCode;
        base.paperWidth = paperWidth;
        base.paperHeight = paperHeight;
        base.orientation = orientation;
        base.marginTop = marginTop;
        base.marginLeft = marginLeft;
        base.marginBottom = base.pageHeight() - marginTop - rows * pitchDown();
        base.marginRight = qMax(0, base.pageWidth() - marginLeft - columns * labelWidth -
                                       (columns - 1) * gapAcross);
        return base;
    }

    // The columns: one a label across, left edges a horizontal pitch apart, as wide as a label.
    ColumnSetup columnSetup(ColumnSetup base = {}) const
    {
        base.count = columns;
        base.width = labelWidth;
        base.positions.clear();
        for (int c = 0; c < columns; ++c)
            base.positions << marginLeft + c * pitchAcross();
        return base;
    }

    // The detail band's height. The model has no gap between band rows, so the vertical gap
    // becomes part of the band: the band is one row pitch high and the label's own elements keep
    // to its top labelHeight.
    Micrometres detailHeight() const { return pitchDown(); }

    // Puts the sheet's paper, margins, columns and label height on a layout; printer, bin, job
    // name, the column order and the bands' elements stay as they are.
    void applyTo(ReportLayout& layout) const
    {
        layout.page = pageSetup(layout.page);
        layout.columns = columnSetup(layout.columns);
        layout.band(BandKind::Detail).height = detailHeight();
    }

    // The sheet a layout lays its labels on, read back from its page, columns and bands: the first
    // row below the header bands, as many rows as whole detail bands fit above the footer bands
    // (as the page builder fits them). The model keeps no gap below a label, so a label here is
    // a row pitch high.
    static LabelSheet of(const ReportLayout& layout)
    {
        LabelSheet sheet;
        const PageSetup& page = layout.page;
        sheet.name = page.jobName;
        sheet.paperName = page.paperName;
        sheet.paperSizeCode = page.paperSizeCode;
        sheet.paperWidth = page.paperWidth;
        sheet.paperHeight = page.paperHeight;
        sheet.orientation = page.orientation;
        const auto height = [&layout](BandKind kind) { return layout.band(kind).height; };
        sheet.marginTop =
            page.marginTop + height(BandKind::Header) + height(BandKind::ColumnHeader);
        const ColumnSetup& columns = layout.columns;
        sheet.columns = qMax(1, columns.count);
        sheet.marginLeft = columns.positions.value(0, page.marginLeft);
        sheet.labelWidth = columns.width;
        if (columns.positions.size() > 1)
            sheet.gapAcross = qMax(0, columns.positions[1] - columns.positions[0] - columns.width);
        sheet.labelHeight = height(BandKind::Detail);
        const Micrometres available = page.printableHeight() - height(BandKind::Header) -
                                      height(BandKind::ColumnHeader) -
                                      height(BandKind::ColumnFooter) - height(BandKind::Footer);
        sheet.rows = sheet.labelHeight > 0 ? qMax(1, available / sheet.labelHeight) : 1;
        return sheet;
    }

    bool operator==(const LabelSheet&) const = default;
};

} // namespace shelvix::report
