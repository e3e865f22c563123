#pragma once

#include "labels/table/LabelTableLayout.h"

#include <QString>
#include <QVariant>
#include <functional>

namespace shelvix::labels {

class LabelTable;

// One declared field of the label table (tblLabelSCANCODE, tblLabelPRICE, ...): reads and writes
// the current row of its table.
//
// Values move as text: a text field gives its text, a number field its value with up to 15
// significant digits in the regional format; an empty field gives empty text. Writing a text
// longer than the field cuts it to the field's width without notice; writing empty text empties
// a field. Writing needs the table in insert or edit state (a calculated field is written only by
// the calculated-fields handler).
class LabelField
{
public:
    using Kind = LabelTableLayout::Kind;
    using Handler = std::function<void(LabelField&)>;

    LabelField(LabelTable& table, int index, const LabelTableLayout::FieldDef& def);

    QString fieldName() const { return m_name; }
    Kind kind() const { return m_def.kind; }
    bool calculated() const { return m_def.kind == Kind::Calculated; }
    int size() const { return m_def.size; }
    QString displayLabel() const;
    int displayWidth() const { return m_def.displayWidth; }
    bool visible() const { return m_def.visible; }
    // "#0.00" for the price; empty for the others.
    QString displayFormat() const;
    LabelTable& dataSet() const { return m_table; }
    int index() const { return m_index; }

    bool isNull() const;
    QVariant value() const; // QString, double, or invalid when empty
    QString asString() const;
    double asFloat() const; // empty reads as 0
    // The text the grid shows: through the display format when one is set.
    QString displayText() const;

    void setAsString(const QString& text);
    void setAsFloat(double value);
    void setValue(const QVariant& value);
    void clear();

    // Runs when a value is written, before it is taken; the handler sees the new value and may
    // throw to refuse it (the field then keeps its old value).
    void setOnValidate(Handler handler) { m_onValidate = std::move(handler); }
    const Handler& onValidate() const { return m_onValidate; }

private:
    LabelTable& m_table;
    int m_index;
    LabelTableLayout::FieldDef m_def;
    QString m_name;
    Handler m_onValidate;
};

} // namespace shelvix::labels
