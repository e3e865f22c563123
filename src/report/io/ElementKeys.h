#pragma once

#include "report/io/TemplateValues.h"
#include "report/model/ReportElement.h"

#include <optional>
#include <span>

namespace shelvix::report {

// The settings of an element in a template, one entry for each key: the kinds it applies to,
// the first template version that has it, how the reader takes its values and what the writer
// writes. The writer writes the keys in the table's order, so the order is part of the format.
struct ElementKey
{
    const char* name;
    // The capability a kind needs for the key (ElementKinds); nullptr: every kind.
    bool ElementKindInfo::*appliesTo;
    int sinceVersion;
    void (*read)(const TemplateValues& values, ReportElement& e);
    // The values after the key, or nothing when the element leaves the key out.
    std::optional<QString> (*write)(const ReportElement& e);
    // Written after the other keys for this element (nullptr: never), where the reader takes it
    // last.
    bool (*writtenLast)(const ReportElement& e);
};

namespace ElementKeys {

std::span<const ElementKey> all();
const ElementKey* find(const QString& name);

} // namespace ElementKeys

} // namespace shelvix::report
