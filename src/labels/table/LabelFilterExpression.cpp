/*
 * Compiles a filter text once into Conditions that test a record's raw bytes. The constructor
 * walks the text with Reader as "name = value", optionally followed by "And" and more comparisons.
 * Each field is resolved to its byte offset and size, and each literal is turned into encoded text
 * or a number. A literal that no field value could equal becomes a condition marked never. accepts
 * then checks a record against every condition, so no text is parsed per row.
 */
#include "labels/table/LabelFilterExpression.h"

#include "platform/errors/AppError.h"
#include "platform/paradox/ParadoxTable.h"
#include "platform/paradox/ParadoxValue.h"

#include <cstring>

namespace shelvix::labels {

namespace {

// Every reading error ends here as a DatabaseError naming the whole filter and the reason.
[[noreturn]] void badFilter(const QString& filter, const QString& what)
{
    throw platform::DatabaseError(
        QStringLiteral("Filter expression \"%1\" cannot be used: %2").arg(filter, what));
}

// A cursor over the filter text; every reading method except quoted skips whitespace first.
class Reader
{
public:
    explicit Reader(const QString& text) : m_text(text) {}

    void skipSpace()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
    }
    bool atEnd()
    {
        skipSpace();
        return m_pos >= m_text.size();
    }
    // Letters, digits and underscore only; the result is empty when the next character is anything
    // else.
    QString word()
    {
        skipSpace();
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() &&
               (m_text.at(m_pos).isLetterOrNumber() || m_text.at(m_pos) == u'_'))
            ++m_pos;
        return m_text.mid(start, m_pos - start);
    }
    bool take(QChar c)
    {
        skipSpace();
        if (m_pos < m_text.size() && m_text.at(m_pos) == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    // A quoted literal (the opening quote already taken) up to its closing quote.
    std::optional<QString> quoted()
    {
        // A doubled quote gives one quote: 'O''Hara' reads as O'Hara. Running out of text before a
        // closing quote gives no value.
        QString value;
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos++);
            if (c != u'\'') {
                value += c;
                continue;
            }
            if (m_pos < m_text.size() && m_text.at(m_pos) == u'\'') {
                value += c;
                ++m_pos;
                continue;
            }
            return value;
        }
        return std::nullopt;
    }
    // Reads up to the next whitespace, so "Format=2And" reads "2And" and is refused as not a
    // number.
    QString bare()
    {
        skipSpace();
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && !m_text.at(m_pos).isSpace())
            ++m_pos;
        return m_text.mid(start, m_pos - start);
    }

private:
    const QString& m_text;
    qsizetype m_pos = 0;
};

} // namespace

LabelFilterExpression::LabelFilterExpression(const QString& filter,
                                             const platform::ParadoxTable& table)
{
    Reader reader(filter);
    // An empty or all-whitespace filter leaves no conditions, so every record passes.
    if (reader.atEnd())
        return;
    for (;;) {
        const QString name = reader.word();
        if (name.isEmpty())
            badFilter(filter, QStringLiteral("a field name is expected"));
        const int index = table.fieldIndex(name);
        if (index < 0)
            badFilter(filter, QStringLiteral("field '%1' not found").arg(name));
        if (!reader.take(u'='))
            badFilter(filter, QStringLiteral("'=' is expected after %1").arg(name));
        const platform::ParadoxField& field = table.fields()[size_t(index)];
        Condition condition;
        condition.offset = field.offset;
        condition.size = field.size;
        QString literal;
        bool isString = false;
        // A quoted value is taken as a string even when the field is a number; an unquoted one
        // must parse as a number even for a text field.
        if (reader.take(u'\'')) {
            const auto value = reader.quoted();
            if (!value)
                badFilter(filter, QStringLiteral("a quoted value is not closed"));
            literal = *value;
            isString = true;
        } else {
            literal = reader.bare();
            if (literal.isEmpty())
                badFilter(filter, QStringLiteral("a value is expected after %1=").arg(name));
            bool ok = false;
            literal.toDouble(&ok);
            if (!ok)
                badFilter(filter, QStringLiteral("'%1' is not a number").arg(literal));
        }
        // Text fields compare encoded bytes; number and currency fields compare values; any other
        // field type is refused.
        if (field.type == platform::ParadoxFieldType::Alpha) {
            condition.text = table.codec().encode(literal, field.size + 1);
            // Only what the field can hold can match: not empty, not longer than the field,
            // and unchanged by the trip through the code page.
            condition.never = condition.text.isEmpty() || condition.text.size() > field.size ||
                              table.codec().decode(condition.text) != literal;
        } else if (field.type == platform::ParadoxFieldType::Number ||
                   field.type == platform::ParadoxFieldType::Currency) {
            // A quoted literal for a number field is converted here; '' or a non-number gives a
            // condition that never passes.
            bool ok = false;
            const double value = literal.toDouble(&ok);
            condition.numberField = true;
            condition.number = value;
            condition.never = !ok || (isString && literal.trimmed().isEmpty());
        } else {
            badFilter(filter, QStringLiteral("field '%1' cannot be filtered on").arg(name));
        }
        m_conditions.push_back(condition);
        if (reader.atEnd())
            break;
        // Only "And", in any case, may join comparisons; anything else, such as "Or", throws.
        if (reader.word().compare(QLatin1String("And"), Qt::CaseInsensitive) != 0)
            badFilter(filter, QStringLiteral("only comparisons joined by And are understood"));
    }
}

// A record passes only when every condition holds; a never condition rejects every record.
bool LabelFilterExpression::accepts(const char* record) const
{
    for (const Condition& c : m_conditions) {
        if (c.never)
            return false;
        const char* field = record + c.offset;
        if (c.numberField) {
            // Reads the field's 8 bytes; when no value comes back, the row fails.
            const auto value = platform::ParadoxValue::readNumber(QByteArrayView(field, 8));
            if (!value || *value != *c.number)
                return false;
            continue;
        }
        const qsizetype n = c.text.size();
        // The text must match and the rest of the field must be zero bytes, so "0001" does not
        // match a field holding "00012".
        if (std::memcmp(field, c.text.constData(), size_t(n)) != 0)
            return false;
        for (int i = int(n); i < c.size; ++i)
            if (field[i] != 0)
                return false;
    }
    return true;
}

} // namespace shelvix::labels
