#pragma once

#include <QString>

namespace shelvix::report {

// The label documents' default templates: the built-in label layout saved as
// "Re-Print Shelf Label 01.rtm" ... "05.rtm" in a program folder's Reports/Misc folder.
namespace DefaultTemplates {

// "Re-Print Shelf Label " + the format number in two digits.
QString documentName(int labelFormat);
// Writes the five default templates into folder (created when missing); throws WriteError.
void write(const QString& folder);

} // namespace DefaultTemplates

} // namespace shelvix::report
