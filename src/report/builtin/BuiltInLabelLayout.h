#pragma once

#include "report/data/PipelineField.h"
#include "report/model/ReportLayout.h"

#include <QList>

namespace shelvix::report {

// The shelf-label layout that the label print dialog's report carries before a template is
// loaded: 65.766 x 36.777 mm labels, three across an A4 page, seven rows a page.
namespace BuiltInLabelLayout {

ReportLayout create();

// The field list the label pipeline declares before it is bound to the label table.
QList<PipelineField> declaredFields();

} // namespace BuiltInLabelLayout

} // namespace shelvix::report
