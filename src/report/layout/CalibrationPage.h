#pragma once

#include "report/layout/Page.h"
#include "report/model/LabelSheet.h"

#include <QPoint>
#include <QString>
#include <vector>

namespace shelvix::report {

// A page to calibrate a printer by, for one label sheet: rulers in millimetres along the paper's
// top and left edges, and a cross at the centre of the sheet's first, middle and last label, its
// position (millimetres from the paper's top-left corner) written beside it. The operator prints
// it, measures where the crosses landed with a ruler and enters the difference as the printer's
// offset and scale. It is an ordinary page of drawing objects, so every device draws it.
class CalibrationPage
{
public:
    struct Mark
    {
        QString label; // "First label", "Middle label", "Last label"
        QPoint centre; // micrometres from the paper's top-left corner
    };

    explicit CalibrationPage(const LabelSheet& sheet);

    // The crosses, first to last; a sheet of one or two labels has fewer.
    const std::vector<Mark>& marks() const { return m_marks; }
    Page page() const;

    // What is written beside a cross, under its name: "36.50 mm across, 28.00 mm down", the
    // numbers in the system locale's form.
    static QString position(const Mark& mark);

private:
    LabelSheet m_sheet;
    std::vector<Mark> m_marks;
};

} // namespace shelvix::report
