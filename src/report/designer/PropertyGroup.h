#pragma once

#include "report/model/ElementLimits.h"
#include "report/model/ReportElement.h"

#include <QGroupBox>
#include <QHash>
#include <functional>

class QAbstractSpinBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QSpinBox;

namespace shelvix::report {

class DesignDocument;

// One group of the property panel's boxes. The panel shows a group for the kinds whose
// capabilities it edits, with the values of the first selected element; a change applies to
// every selected element the group edits, as one undo step.
class PropertyGroup : public QGroupBox
{
public:
    PropertyGroup(const QString& title, DesignDocument& document);

    // Whether the group edits elements of this kind.
    virtual bool appliesTo(const ElementKindInfo& kind) const = 0;
    // Shows the element's values, or hides the group when it does not edit the element. The
    // group's own boxes send no signals meanwhile, so showing changes nothing.
    void showElement(const ReportElement& e);

protected:
    virtual void load(const ReportElement& e) = 0;

    QFormLayout* form() const { return m_form; }
    DesignDocument& document() const { return m_document; }
    // Changes the selected elements that this group edits, as one undo step.
    void edit(const QString& text, const std::function<void(ReportElement&)>& change);

    // A box of millimetres over a length's limits.
    QDoubleSpinBox* millimetres(const QString& name, Limits<Micrometres> limits);
    // Runs apply with the box's value when the operator leaves it with a value other than the one
    // it showed: moving through the boxes writes nothing back.
    void onFinished(QDoubleSpinBox* box, const std::function<void(double)>& apply);
    void onFinished(QSpinBox* box, const std::function<void(int)>& apply);

    // The colours offered for texts, pens and fills: the system's window text (black on paper)
    // and fixed colours.
    static void addColours(QComboBox* box);
    static int colourIndex(const ColorRef& colour); // -1: not one of them
    static ColorRef colourAt(int index);

    static double toMillimetres(Micrometres value) { return Units::toMillimetres(value); }

private:
    DesignDocument& m_document;
    QFormLayout* m_form;
    QHash<QAbstractSpinBox*, double> m_shown; // what each number box showed
};

} // namespace shelvix::report
