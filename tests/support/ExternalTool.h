#pragma once

#include <QString>
#include <QStringList>

namespace shelvix::test {

// Runs an independent reader (pdfinfo, pdftotext, zbarimg...) and returns its standard output;
// a failure to start or a non-zero exit fails the calling test through the returned flag, and
// the program's standard error (or why it did not start) tells why.
namespace ExternalTool {

QString run(const QString& program, const QStringList& arguments, bool* ok = nullptr,
            QString* standardError = nullptr);

} // namespace ExternalTool

} // namespace shelvix::test
