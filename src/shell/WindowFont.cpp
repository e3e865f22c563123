/*
 * Builds the windows' font from a list of families tried in order, at a fixed size of 11 pixels.
 */
#include "shell/WindowFont.h"

#include <QStringList>

namespace shelvix {

namespace WindowFont {

QFont standard()
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("DejaVu Sans")});
    font.setPixelSize(11);
    return font;
}

} // namespace WindowFont

} // namespace shelvix
