#pragma once

#include "report/devices/ExportFormat.h"
#include "report/devices/ExportOptions.h"
#include "report/layout/LabelPrintOptions.h"

#include <QString>

namespace shelvix::report {

// What the operator chose in the print dialog.
struct PrintSettings
{
    QString printerName;
    int fromPage = 1;
    int toPage = 0; // 0: to the last page
    int copies = 1; // of the whole job, by the printer
    LabelPrintOptions labels;
    bool printToFile = false;
    ExportFormat fileFormat = ExportFormat::Pdf;
    QString fileName; // may stay empty for the thermal printer when its labels go to a printer
    ExportOptions::Zpl zpl;
};

} // namespace shelvix::report
