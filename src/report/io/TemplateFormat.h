#pragma once

#include "report/model/ElementLimits.h"
#include "report/model/ReportBand.h"
#include "report/model/ReportElement.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace shelvix::report {

// The words of the report template text format shared by its reader and writer.
//
// A template is UTF-8 text, one statement a line: a keyword and its values, separated by blanks;
// text values are in double quotes with \" and \\ escaped (and, from version 2, a line break as
// \n). Lines starting with '#' and blank lines are ignored. The first line names the format and its
// version; the last is "end-template", so a cut-off file is recognised. Lengths are whole
// micrometres.
//
// Version 2 added pictures, shapes (the box of version 1 became a rectangle shape), memos, check
// boxes and the wrapped and fitted text settings. Version 3 added an element's rotation (written
// only for a turned element). Every earlier version still reads.
namespace TemplateFormat {

inline constexpr const char* Magic = "SHELVIX-REPORT-TEMPLATE";
inline constexpr int Version = 3;
inline constexpr int OldestVersion = 1;
inline constexpr const char* EndOfTemplate = "end-template";
inline constexpr const char* EndOfElement = "end-element";
// Largest accepted length (ElementLimits::Length): 2 m, far beyond any paper.
inline constexpr int MaxLength = ElementLimits::Length.maximum;

QString bandWord(BandKind kind);
std::optional<BandKind> bandFromWord(const QString& word);
QString elementWord(ElementKind kind);
// The kind a word names in a template of the given version: a kind's word from the version that
// introduced it, and "box" (a version 1 rectangle) in every version.
std::optional<ElementKind> elementFromWord(const QString& word, int version = Version);
QString alignmentWord(TextAlignment alignment);
std::optional<TextAlignment> alignmentFromWord(const QString& word);
QString shapeWord(ShapeKind shape);
std::optional<ShapeKind> shapeFromWord(const QString& word);
QString checkStyleWord(CheckStyle style);
std::optional<CheckStyle> checkStyleFromWord(const QString& word);
QString pictureFitWord(PictureFit fit);
std::optional<PictureFit> pictureFitFromWord(const QString& word);

QString onOffWord(bool on);
QString colourWord(const ColorRef& colour);
// The shortest text that reads back as the same double, so a round trip keeps the layout.
QString number(double value);

QString quote(const QString& text);
// Splits a line into its words; quoted words lose their quotes. Returns an error text in
// problem when a quote is not closed. Version 1 files knew no \n escape: there a backslash
// keeps only the character after it.
QStringList split(const QString& line, QString& problem, int version = Version);

} // namespace TemplateFormat

} // namespace shelvix::report
