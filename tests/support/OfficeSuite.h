#pragma once

#include <QString>
#include <QStringList>

namespace shelvix::test {

// LibreOffice as an independent reader of exported files. Starting it costs seconds, so each call
// converts many files in one run, headless, with a private profile and a time limit.
namespace OfficeSuite {

// Converts every file to the target ("pdf", or "csv:..." with filter options) into outFolder;
// returns the converted files in the order given, an empty name for a file it could not open.
QStringList convert(const QStringList& files, const QString& target, const QString& outFolder);

// The CSV target whose text cells are quoted and numbers are not, in UTF-8.
QString csvTarget();

} // namespace OfficeSuite

} // namespace shelvix::test
