#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace shelvix {

// The captions of a window that do not show whole: each label, check box, radio button, button
// and group box title whose text is wider than the room its control gives it, as
// "name "text": needs N px, has M". Word-wrapped and rich-text labels are left out.
QStringList cutCaptions(QWidget& window);

// Gives every widget of the window its own font with the family replaced, sizes and styles kept,
// so that a window can be checked with each font the program may be shown in. Labels sized to
// their text are sized to it again.
void useFontFamily(QWidget& window, const QString& family);

} // namespace shelvix
