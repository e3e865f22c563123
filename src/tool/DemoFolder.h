#pragma once

#include <QString>

namespace shelvix {

// Lays out a complete program folder for trying the program: a copy of the desktop program
// (the program folder is the executable's folder), its settings files and the template folder
// that holds the label table, and a generated POS database with its alias file.
namespace DemoFolder {

// The demo's store code and label formats.
inline constexpr const char* StoreCode = "0001";
// The number of items in the demo's POS database.
inline constexpr int DemoItems = 500;

// Writes a generated SQLite POS database "pos.sqlite" with items and the alias file
// "Aliases.ini" that names it into folder (also for tests that need a program folder whose
// POS database opens). Throws AppError on failure.
void createPosDatabase(const QString& root, int items);

// binFolder holds the built shelvix executable. Throws AppError on failure.
void create(const QString& folder, const QString& binFolder);

} // namespace DemoFolder

} // namespace shelvix
