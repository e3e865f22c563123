#pragma once

#include "RenderCommand.h"

// Opens a store's and label format's rows of the label table for shelvix-tool render.
namespace LabelSliceSource {

std::unique_ptr<ReportDataSource> open(const QString& labelTablePath, const QString& storeCode,
                                       int labelFormat);

} // namespace LabelSliceSource
