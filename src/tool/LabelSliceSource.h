#pragma once

#include "tool/RenderCommand.h"

namespace shelvix {

// Opens the label table on one store's and label format's rows (the label filter), with the
// price split, for shelvix-tool render.
namespace LabelSliceSource {

std::unique_ptr<report::ReportDataSource> open(const QString& labelTablePath,
                                               const QString& storeCode, int labelFormat);

} // namespace LabelSliceSource

} // namespace shelvix
