#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace shelvix::platform {
class ParadoxTable;
} // namespace shelvix::platform

namespace shelvix::labels {

// A filter text such as "LocCode='0001' And Format=2", compiled against one table: one or more
// comparisons "field = value" joined by And. A quoted value is a string literal (a doubled quote
// stands for one quote), so whatever a store code holds — quotes, "And", "Or", "=" — it is only
// ever compared, never read as part of the expression. A bare value is a number.
//
// A text field passes when it holds exactly the value's text (case-sensitive); a number field when
// it holds the value. An empty field never passes. An empty filter passes every row.
class LabelFilterExpression
{
public:
    // Throws DatabaseError for a filter that cannot be read or names an unknown field.
    LabelFilterExpression(const QString& filter, const platform::ParadoxTable& table);

    bool accepts(const char* record) const;

private:
    struct Condition
    {
        int offset = 0;
        int size = 0;
        bool numberField = false;
        QByteArray text;              // the literal in the table's code page (text fields)
        std::optional<double> number; // the literal's value (number fields)
        bool never = false;           // the value can never be held (too long, empty, not a number)
    };
    std::vector<Condition> m_conditions;
};

} // namespace shelvix::labels
