#pragma once

#include "report/devices/ExportFormat.h"
#include "report/devices/ExportOptions.h"
#include "report/devices/PageSink.h"
#include "report/layout/LabelPrintOptions.h"
#include "report/model/ReportLayout.h"

#include <memory>

namespace shelvix::report {

// The file export device for a format.
namespace FileDevices {

// labels: the label options the job runs with (the thermal printer's copies and outline).
std::unique_ptr<PageSink> create(ExportFormat format, const QString& fileName,
                                 const ReportLayout& layout, const ExportOptions& options,
                                 const LabelPrintOptions& labels = {});

} // namespace FileDevices

} // namespace shelvix::report
