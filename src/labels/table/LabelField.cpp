/*
 * Reads and writes one column of its table's current row through fieldValue and setFieldValue by
 * index. An empty field is an invalid QVariant. Number fields are converted with a locale that
 * neither writes nor accepts group separators, so the text a field gives can be written back
 * unchanged.
 */
#include "labels/table/LabelField.h"

#include "labels/table/LabelTable.h"
#include "labels/table/PriceFormat.h"
#include "platform/errors/AppError.h"

#include <QLocale>

namespace shelvix::labels {

namespace {

// The regional decimal point with grouping switched off: 1234.5 becomes "1234.5" and never
// "1,234.5", and "1,234.5" is refused when parsed.
QLocale plainLocale()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

} // namespace

LabelField::LabelField(LabelTable& table, int index, const LabelTableLayout::FieldDef& def)
    : m_table(table), m_index(index), m_def(def), m_name(QLatin1String(def.name))
{
}

QString LabelField::displayLabel() const
{
    // An empty display label in the layout falls back to the field name.
    return *m_def.displayLabel ? QLatin1String(m_def.displayLabel) : m_name;
}

QString LabelField::displayFormat() const
{
    return m_name == QLatin1String("PRICE") ? QStringLiteral("#0.00") : QString();
}

bool LabelField::isNull() const
{
    return !m_table.fieldValue(m_index).isValid();
}

QVariant LabelField::value() const
{
    return m_table.fieldValue(m_index);
}

QString LabelField::asString() const
{
    const QVariant v = value();
    if (!v.isValid())
        return {};
    if (m_def.kind == Kind::Number)
        return plainLocale().toString(v.toDouble(), 'g', 15);
    return v.toString();
}

double LabelField::asFloat() const
{
    const QVariant v = value();
    if (!v.isValid())
        return 0;
    if (m_def.kind == Kind::Number)
        return v.toDouble();
    // A text field read as a number is trimmed and parsed; text that is not a number throws
    // ConversionError.
    const QString text = v.toString();
    bool ok = false;
    const double number = plainLocale().toDouble(text.trimmed(), &ok);
    if (!ok)
        throw platform::ConversionError::notAFloat(text);
    return number;
}

QString LabelField::displayText() const
{
    const QVariant v = value();
    if (!v.isValid())
        return {};
    // Only PRICE has a display format; its value goes through PriceFormat with the regional
    // decimal point.
    if (!displayFormat().isEmpty())
        return PriceFormat::format(v.toDouble(), QLocale().decimalPoint().front());
    return asString();
}

void LabelField::setAsString(const QString& text)
{
    // Text fields are stored untrimmed; only fully empty text becomes an empty field.
    if (m_def.kind != Kind::Number) {
        setValue(text.isEmpty() ? QVariant() : QVariant(text));
        return;
    }
    // In a number field, blank text empties the field instead of failing to parse.
    if (text.trimmed().isEmpty()) {
        clear();
        return;
    }
    bool ok = false;
    const double number = plainLocale().toDouble(text.trimmed(), &ok);
    if (!ok)
        throw platform::ConversionError::notAFloat(text);
    setValue(number);
}

void LabelField::setAsFloat(double value)
{
    // A text field gets the same 15-digit text that asString would give.
    if (m_def.kind == Kind::Number)
        setValue(value);
    else
        setValue(plainLocale().toString(value, 'g', 15));
}

void LabelField::setValue(const QVariant& value)
{
    m_table.setFieldValue(m_index, value);
}

void LabelField::clear()
{
    setValue(QVariant());
}

} // namespace shelvix::labels
