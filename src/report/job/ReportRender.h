#pragma once

#include "report/devices/ExportFormat.h"
#include "report/devices/ExportOptions.h"
#include "report/layout/LabelPrintOptions.h"
#include "report/model/ReportLayout.h"

#include <functional>

namespace shelvix::report {

class DBPipeline;
class PageSink;

// Runs a report job without a display: lays out the pages one at a time and hands each to an
// output, so memory stays flat whatever the number of labels.
namespace ReportRender {

// Called after each page with the pages done and the pages of the job; returns false to stop the
// job at that page boundary.
using Progress = std::function<bool(int done, int total)>;

// Sends pages fromPage..toPage (from 1; toPage 0 = the last) to the sink; returns the number of
// pages sent. When progress asks to stop, the sink drops its output and JobCancelled is raised.
// The label options (start label, copies of each label, outline) shape the pages, so the page
// range counts the pages they make.
int run(const ReportLayout& layout, DBPipeline& pipeline, PageSink& sink,
        const Progress& progress = {}, int fromPage = 1, int toPage = 0,
        const LabelPrintOptions& labels = {});

// Writes the job to a file in the format its extension names. Throws AppError for an extension
// that names no export format and WriteError when the file cannot be written.
int toFile(const ReportLayout& layout, DBPipeline& pipeline, const QString& fileName,
           const ExportOptions& options = {}, const Progress& progress = {},
           const LabelPrintOptions& labels = {});
int toFile(const ReportLayout& layout, DBPipeline& pipeline, const QString& fileName,
           ExportFormat format, const ExportOptions& options = {}, const Progress& progress = {},
           const LabelPrintOptions& labels = {});

} // namespace ReportRender

} // namespace shelvix::report
