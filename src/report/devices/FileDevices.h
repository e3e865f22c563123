#pragma once

#include "ExportFormat.h"
#include "ExportOptions.h"
#include "PageSink.h"
#include "ReportLayout.h"

#include <memory>

// The file export device for a format.
namespace FileDevices {

std::unique_ptr<PageSink> create(ExportFormat format, const QString& fileName,
                                 const ReportLayout& layout, const ExportOptions& options);

} // namespace FileDevices
