#pragma once

#include <QString>
#include <QStringList>

namespace shelvix::labels {

// The label-request file Shelf.TXT: single-byte text in fixed columns, one request a line.
namespace ShelfFile {

inline constexpr const char* FileName = "Shelf.TXT";

// One line cut into its columns, each trimmed of blanks and control characters: store (1-6),
// label format (7-12), item code (13-32), number of labels (33-38). A short line gives the
// fields it reaches, the others empty; characters after column 38 are ignored.
struct Request
{
    QString store;
    QString format;
    QString code;
    QString count;
};
Request parse(const QString& line);

// A request in the file's columns (the form another tool writes; the fields are padded with
// blanks, and the code is cut to its 20 columns).
QString line(const QString& store, const QString& format, const QString& code, int count);

// The text's lines: they end at CR, LF or CR LF; a break at the very end makes no further line;
// the text ends at the first NUL.
QStringList splitLines(const QString& text);

// Reads the file whole as Windows-1252 text. Throws InOutError when it cannot be read.
QString read(const QString& path);

} // namespace ShelfFile

} // namespace shelvix::labels
