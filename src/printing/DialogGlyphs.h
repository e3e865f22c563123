#pragma once

#include <QIcon>

namespace shelvix {

// The small pictures of the print dialog's buttons, drawn in code.
namespace DialogGlyphs {

QIcon save();
QIcon cancel();
QIcon makeDefault();
QIcon rename();
QIcon newTemplate();
QIcon preview();
QIcon print();

} // namespace DialogGlyphs

} // namespace shelvix
