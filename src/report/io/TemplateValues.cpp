/*
 * Checks and converts the values of one template statement. Each reader method either returns a
 * value that has passed its check or throws TemplateError through fail(), with the file name, the
 * line and the problem.
 */
#include "report/io/TemplateValues.h"

#include "report/io/TemplateError.h"
#include "report/io/TemplateFormat.h"

namespace shelvix::report {

TemplateValues::TemplateValues(const QString& fileName, int line, QString key, QStringList values)
    : m_fileName(fileName), m_line(line), m_key(std::move(key)), m_values(std::move(values))
{
}

void TemplateValues::fail(const QString& problem) const
{
    throw TemplateError(m_fileName, m_line, problem);
}

void TemplateValues::expectCount(int count) const
{
    // Example: key "margins" with count 4 and three values gives "\"margins\" needs 4 values,
    // found 3". With count 1 the plural "s" is left out.
    if (size() != count)
        fail(QStringLiteral("\"%1\" needs %2 value%3, found %4")
                 .arg(m_key, QString::number(count), count == 1 ? QString() : QStringLiteral("s"),
                      QString::number(size())));
}

const QString& TemplateValues::one() const
{
    expectCount(1);
    // Indexing is in bounds here because expectCount throws unless there is exactly one value.
    return m_values[0];
}

Micrometres TemplateValues::length(const QString& what, const QString& text, int minimum) const
{
    bool ok = false;
    // The text is parsed as 64 bits, so a number too large for an int is still caught by the range
    // check below. Text that is not an integer fails here.
    const qlonglong value = text.toLongLong(&ok);
    if (!ok)
        fail(QStringLiteral("expected a whole number of micrometres for %1, found \"%2\"")
                 .arg(what, text));
    // Both ends are inclusive: minimum (0 by default) up to TemplateFormat::MaxLength.
    if (value < minimum || value > TemplateFormat::MaxLength)
        fail(QStringLiteral("%1 %2 is out of range (%3 to %4 micrometres)")
                 .arg(what, text, QString::number(minimum),
                      QString::number(TemplateFormat::MaxLength)));
    // The cast happens only after the value has passed the range check.
    return static_cast<Micrometres>(value);
}

int TemplateValues::integer(const QString& what, const QString& text, int minimum,
                            int maximum) const
{
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok)
        fail(QStringLiteral("expected a whole number for %1, found \"%2\"").arg(what, text));
    if (value < minimum || value > maximum)
        fail(QStringLiteral("%1 %2 is out of range (%3 to %4)")
                 .arg(what, text, QString::number(minimum), QString::number(maximum)));
    return static_cast<int>(value);
}

double TemplateValues::fontSize(const QString& text) const
{
    bool ok = false;
    const double size = text.toDouble(&ok);
    if (!ok)
        fail(QStringLiteral("expected a number for the font size, found \"%1\"").arg(text));
    constexpr Limits<double> limits = ElementLimits::FontSize;
    if (!limits.contains(size)) // also refuses NaN, which compares false to anything
        fail(QStringLiteral("font size %1 is out of range (%2 to %3 points)")
                 .arg(text, QString::number(limits.minimum), QString::number(limits.maximum)));
    return size;
}

bool TemplateValues::onOff(const QString& text) const
{
    // Matching is exact, so "On" or " on" fails.
    if (text == QLatin1String("on"))
        return true;
    if (text == QLatin1String("off"))
        return false;
    fail(QStringLiteral("expected on or off for %1, found \"%2\"").arg(m_key, text));
}

ColorRef TemplateValues::colour(const QString& text) const
{
    if (text == QLatin1String("black"))
        return ColorRef::black();
    if (text == QLatin1String("white"))
        return ColorRef::white();
    if (text == QLatin1String("window-text"))
        return ColorRef::windowText();
    // Only '#' followed by six characters is tried. They are parsed as hexadecimal, e.g. "#ff8000"
    // gives 0xff8000. "#12345" and "#gg0000" fall through to fail.
    if (text.size() == 7 && text.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const uint rgb = text.mid(1).toUInt(&ok, 16);
        if (ok)
            return ColorRef::fixed(rgb);
    }
    // fail is [[noreturn]], so no return statement is needed after it.
    fail(QStringLiteral("expected black, white, window-text or #rrggbb for %1, found \"%2\"")
             .arg(m_key, text));
}

} // namespace shelvix::report
