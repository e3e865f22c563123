#pragma once

#include <QString>
#include <QStringList>

namespace shelvix::test {

// Runs an independent reader (pdfinfo, pdftotext, zbarimg...) and returns its standard output;
// a failure to start or a non-zero exit fails the calling test through the returned flag.
namespace ExternalTool {

QString run(const QString& program, const QStringList& arguments, bool* ok = nullptr);

} // namespace ExternalTool

} // namespace shelvix::test
