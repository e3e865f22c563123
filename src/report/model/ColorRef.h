#pragma once

#include <QColor>
#include <QString>

namespace shelvix::report {

// A colour of the layout: a fixed colour or the system's window-text colour. On paper the
// window-text colour is black, so output never depends on the desktop theme.
struct ColorRef
{
    enum class Kind
    {
        Fixed,
        WindowText
    };

    Kind kind = Kind::Fixed;
    QRgb rgb = 0xff000000;

    static ColorRef black() { return {}; }
    static ColorRef white() { return {Kind::Fixed, 0xffffffff}; }
    static ColorRef windowText() { return {Kind::WindowText, 0xff000000}; }
    static ColorRef fixed(QRgb value) { return {Kind::Fixed, value | 0xff000000}; }

    QRgb resolved() const { return kind == Kind::WindowText ? 0xff000000 : rgb; }

    bool operator==(const ColorRef&) const = default;
};

} // namespace shelvix::report
